add_library(holdout_warnings INTERFACE)
# GCC's -Wshadow=local (a local hiding another local or a parameter) has no
# spelling in clang, whose -Wshadow is the nearest: it also flags locals
# hiding globals, which we want to hear about as well. Clang also reads the
# GCC-only names in our `#pragma GCC diagnostic` lines (guarded by __GNUC__,
# which clang defines), and takes typeid(*p) on a polymorphic object, the
# usual way to ask for its dynamic type, for a side effect.
target_compile_options(holdout_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers
  $<IF:$<CXX_COMPILER_ID:GNU>,-Wshadow=local,-Wshadow>
  $<$<CXX_COMPILER_ID:Clang>:-Wno-unknown-warning-option -Wno-potentially-evaluated-expression>
  $<$<BOOL:${HOLDOUT_WERROR}>:-Werror>)
