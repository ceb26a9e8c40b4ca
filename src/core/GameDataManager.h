#pragma once
// The saved progress: static operations over the engine's settings store.
// The only part of the game that touches the store. Without an open store
// (a test that did not open one) reads give the defaults and writes are
// dropped.
#include <string>

namespace game {

class GameDataManager {
public:
    static void SetTutoralComplete();
    static int TutoralComplete();
    static void SetTutoral(int number);
    static int GetTutoral();
    // Adds `number` (may be negative) to the balance; never stores below 0.
    static void AddCoin(int number);
    static int GetCoin();
    static void SetMusic(int number);
    static int GetMusic();
    static void SetSound(int number);
    static int GetSound();
    static void SetLevel(int number);
    static int GetLevel();
    // Levels 1 to 8 only; any other level reads 0 and writes nothing.
    static int GetLevelStar(int level);
    static void SetLevelStar(int level, int starNumber);
    static void RateSet(int number);
    static int RateGet();
    static void RateComplete();
    static int RateIsComplete();

private:
    static int Read(const char* key, int defaultValue);
    static void Write(const char* key, int value);
};

}  // namespace game
