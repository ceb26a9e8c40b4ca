add_library(holdout_warnings INTERFACE)
target_compile_options(holdout_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers
  $<$<BOOL:${HOLDOUT_WERROR}>:-Werror>)
