/*
 * Plays short clips through an AudioSource without a sound device and checks, as frames go by,
 * whether it is playing, where it is in the clip and which voices the backend holds. The fixture
 * writes a 0.5 s WAV, loads it as a resource and puts the source under a parent object, so a trace
 * entry reads as clip path, @ and object path. The source passes its calls and field values on to
 * the backend of the AudioSystem, which some tests inspect directly. The last ones swap in a
 * recording backend to see the calls themselves, and drive the null backend by its handles alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

using namespace engine;
using audiotest::kFrame;

namespace {

struct AudioSourceTest : ::testing::Test {
    // Declared before the engine, so it is destroyed after the engine that reads from its folder.
    audiotest::TempContent content;
    std::unique_ptr<Engine> engine;
    audiotest::AudioTrace trace;
    std::shared_ptr<AudioClip> beep;  // 0.5 s
    GameObject* ui = nullptr;
    AudioSource* music = nullptr;

    // The order matters: the file has to exist before it is loaded, and the engine is made here
    // because its configuration needs the folder's path.
    void SetUp() override {
        content.Write("resources/Sfx/Beep.wav", audiotest::WavBytes({}));
        EngineConfig c;
        c.contentRoots = {content.root()};
        engine = std::make_unique<Engine>(c);
        auto r = engine->resources().Load<AudioClip>("Sfx/Beep");
        ASSERT_TRUE(r) << r.error();
        beep = *r;
        // A load can succeed and still give a null clip, so the pointer is checked as well as the
        // result.
        ASSERT_TRUE(beep);
        ui = engine->CreateGameObject("LevelUI");
        music = engine->CreateGameObject("Music", &ui->transform())->AddComponent<AudioSource>();
        // The component is already active without a clip when this is set, so nothing starts on
        // its own and each test begins in silence.
        music->clip = beep;
    }
    // Runs even when a test stops at a failed ASSERT, so a frozen time scale does not reach the
    // next test.
    void TearDown() override { Time::SetTimeScale(1); }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            engine->Tick(kFrame);
    }
    // The cast is to a reference, so it throws if the backend has been replaced by another kind.
    NullAudioBackend& backend() {
        return dynamic_cast<NullAudioBackend&>(engine->Subsystem<AudioSystem>().backend());
    }
};

TEST_F(AudioSourceTest, PlayPauseUnpauseAndStopKeepTheirStateHeadless) {
    EXPECT_FLOAT_EQ(beep->length, 0.5f);
    EXPECT_EQ(beep->path, "Sfx/Beep");
    EXPECT_FALSE(music->isPlaying());

    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(trace.played, std::vector<std::string>{"Sfx/Beep@LevelUI/Music"});
    Run(0.2);
    EXPECT_NEAR(music->time(), 0.2f, 1e-4f);

    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    Run(0.5);
    EXPECT_NEAR(music->time(), 0.2f, 1e-4f) << "paused, the clip holds its place";

    music->UnPause();
    EXPECT_TRUE(music->isPlaying());
    music->UnPause();
    EXPECT_EQ(trace.played.size(), 1u) << "resuming starts nothing new";

    // Sound follows the run's clock: a frozen game does not hold the music.
    Time::SetTimeScale(0);
    // The clip was held at 0.2 s. 0.25 s more makes 0.45 s, still playing; the next 0.1 s passes
    // the end at 0.5 s.
    Run(0.25);
    EXPECT_TRUE(music->isPlaying());
    Run(0.1);
    EXPECT_FALSE(music->isPlaying()) << "the clip's 0.5 s have passed";
    EXPECT_EQ(music->time(), 0);

    music->Play();
    Run(0.1);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    music->UnPause();
    EXPECT_FALSE(music->isPlaying()) << "unpause does not restart a stopped source";
    EXPECT_EQ(trace.played.size(), 2u);
}

TEST_F(AudioSourceTest, LoopingPlaysOnAndFieldChangesReachTheVoice) {
    music->loop = true;
    music->volume = 0.5f;
    music->Play();
    // Two full passes of 0.5 s and 0.2 s of a third.
    Run(1.2);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.2f, 1e-3f);
    ASSERT_EQ(backend().voiceCount(), 1u);
    // The first voice started has handle 1. The pointer is kept and read again after later frames,
    // which works because a live voice does not move.
    const NullAudioBackend::Voice* v = backend().Find(1);
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->volume, 0.5f);

    music->mute = true;
    AudioListener::SetVolume(0.5f);
    music->loop = false;
    // Mute, loop and volume are plain fields, so a new value reaches the voice with the next frame
    // and not at the assignment.
    Run(kFrame);
    EXPECT_FLOAT_EQ(v->volume, 0.0f);
    music->mute = false;
    Run(kFrame);
    EXPECT_FLOAT_EQ(v->volume, 0.25f) << "the listener's volume scales every source";
    // The voice was a little past 0.2 s into its pass, so 0.3 s more takes it over the end, where
    // it now stops instead of wrapping.
    Run(0.3);
    EXPECT_FALSE(music->isPlaying()) << "no longer looping, it ends with the pass it is in";
    EXPECT_EQ(trace.played.size(), 1u);
}

TEST_F(AudioSourceTest, AMissingClipIsSilenceNotAnError) {
    audiotest::WarningCatcher log;
    auto none = engine->resources().Load<AudioClip>("BackGroundAudio/Level9");
    ASSERT_TRUE(none) << "a path with no clip is not an error";
    // The result and the pointer inside it answer different questions: the load went well, and
    // there is no clip.
    EXPECT_FALSE(*none);
    music->clip = *none;
    music->Play();
    EXPECT_FALSE(music->isPlaying());
    music->PlayOneShot(nullptr);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(trace.played.empty());
    EXPECT_TRUE(log.lines.empty());

    // A path that leaves the content folder is refused, not taken as missing.
    EXPECT_FALSE(engine->resources().Load<AudioClip>("../outside"));
}

TEST_F(AudioSourceTest, ScenesSetClipsByResourcePathAndMissingOnesLoad) {
    // A clip can be given as a plain path or as an object with an asset key. The second one names
    // a file that does not exist, and the scene still has to load.
    content.Write("scenes/Start.json", R"({"objects": [
        {"id": "ui", "name": "StartUI"},
        {"id": "m", "name": "Music", "parent": "ui",
         "components": [{"type": "AudioSource", "clip": "Sfx/Beep", "loop": true, "volume": 0.8}]},
        {"id": "c", "name": "Click", "parent": "ui",
         "components": [{"type": "AudioSource", "clip": {"asset": "Sfx/NotMadeYet"}, "playOnAwake": false}]}]})");
    ASSERT_TRUE(engine->scenes().LoadNow("Start"));
    auto* m = GameObject::Find("StartUI/Music")->GetComponent<AudioSource>();
    auto* c = GameObject::Find("StartUI/Click")->GetComponent<AudioSource>();
    EXPECT_TRUE(m->isPlaying()) << "plays on its own when the scene loads";
    EXPECT_EQ(m->clip, beep) << "the same cached clip";
    EXPECT_FALSE(c->clip);
    c->Play();
    EXPECT_FALSE(c->isPlaying());
    // Play on a source without a clip starts nothing and so leaves no trace entry.
    EXPECT_EQ(trace.played, std::vector<std::string>{"Sfx/Beep@StartUI/Music"});
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsActivationAndInactiveSourcesStaySilent) {
    GameObject* title = engine->CreateGameObject("Title");
    // Inactive before the source is added, so the automatic start has to wait for the activation
    // further down.
    title->SetActive(false);
    auto* src = title->AddComponent<AudioSource>();
    src->clip = beep;
    src->loop = true;
    EXPECT_FALSE(src->isPlaying());

    title->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    title->SetActive(false);
    EXPECT_FALSE(src->isPlaying()) << "deactivation stops it";
    {
        audiotest::WarningCatcher log;
        src->Play();
        src->Play();
        EXPECT_FALSE(src->isPlaying());
        EXPECT_EQ(log.lines.size(), 1u) << "logged once";
    }
    title->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    // One entry for each activation; the two refused calls in between left none.
    EXPECT_EQ(trace.played, (std::vector<std::string>{"Sfx/Beep@Title", "Sfx/Beep@Title"}));

    src->playOnAwake = false;
    // Switching the component off and on again is another chance to start by itself, which
    // playOnAwake now prevents.
    src->SetEnabled(false);
    src->SetEnabled(true);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndObeyPauseAndStop) {
    auto click = AudioClip::Make("Sfx/Click", 0.1f);
    music->PlayOneShot(click);
    EXPECT_TRUE(music->isPlaying()) << "a one-shot counts as playing";
    EXPECT_EQ(music->clip, beep) << "the source's clip is untouched";
    Run(0.15);
    EXPECT_FALSE(music->isPlaying());

    music->Play();
    music->PlayOneShot(click, 0.5f);
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    // Three times the length of the click: had it gone on during the pause, it would be over by
    // now. With 0.05 s of its 0.1 s played after resuming, both voices are still there.
    Run(0.3);
    music->UnPause();
    Run(0.05);
    EXPECT_EQ(backend().voiceCount(), 2u) << "the paused one-shot held its place too";
    music->Stop();
    EXPECT_EQ(backend().voiceCount(), 0u);
    EXPECT_EQ(trace.played,
              (std::vector<std::string>{"Sfx/Click@LevelUI/Music", "Sfx/Beep@LevelUI/Music",
                                        "Sfx/Click@LevelUI/Music"}));
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedIsWhereTheNextPlayStarts) {
    music->SetTime(0.4f);
    EXPECT_FLOAT_EQ(music->time(), 0.4f);
    music->Play();
    // 0.4 s and 0.15 s make 0.55 s, past the end. The same run after the second Play starts from
    // zero and stays inside the clip.
    Run(0.15);
    EXPECT_FALSE(music->isPlaying()) << "started 0.4 s into a 0.5 s clip";
    music->Play();
    Run(0.15);
    EXPECT_TRUE(music->isPlaying()) << "the offset is used once";
    // Set while playing, it moves the running voice: 0.45 s and 0.1 s pass the end.
    music->SetTime(0.45f);
    Run(0.1);
    EXPECT_FALSE(music->isPlaying());
}

// A backend that only records what it is asked, as the desktop one is driven.
class RecordingBackend : public AudioBackend {
  public:
    // Not owned. The list belongs to the test, which reads it after handing the backend over to
    // the system.
    std::vector<std::string>* calls;
    std::map<VoiceId, VoiceState> voices;
    explicit RecordingBackend(std::vector<std::string>* log) : calls(log) {}
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& p) override {
        calls->push_back("start " + clip->path + (p.loop ? " loop" : "") + " " +
                         std::to_string(p.volume));
        VoiceId id = static_cast<VoiceId>(voices.size() + 1);
        voices[id] = VoiceState::Playing;
        return id;
    }
    void Stop(VoiceId v) override {
        calls->push_back("stop");
        voices.erase(v);
    }
    void SetPaused(VoiceId v, bool paused) override {
        calls->push_back(paused ? "pause" : "resume");
        // Without the check, indexing the map would bring a stopped voice back as a new entry.
        if (voices.count(v)) voices[v] = paused ? VoiceState::Paused : VoiceState::Playing;
    }
    // Calls that only pass on settings are left out of the log, so it holds just the starts, stops
    // and pauses.
    void SetLoop(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}
    VoiceState State(VoiceId v) const override {
        auto it = voices.find(v);
        return it == voices.end() ? VoiceState::Stopped : it->second;
    }
    float Position(VoiceId) const override { return 0; }
    void Seek(VoiceId, float) override {}
    // Time does nothing here: a voice ends only when it is told to stop.
    void Update(float) override {}
};

TEST_F(AudioSourceTest, AnotherBackendIsDrivenThroughTheSameSeam) {
    music->loop = true;
    music->Play();  // on the null backend
    std::vector<std::string> calls;
    engine->Subsystem<AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(&calls));
    EXPECT_FALSE(music->isPlaying()) << "voices of a replaced backend have ended";

    music->volume = 0.5f;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    music->Pause();
    music->UnPause();
    music->Stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"start Sfx/Beep loop 0.500000", "pause", "resume",
                                               "stop"}));
    // One start on each backend, so the trace is made above the backend and not by it.
    EXPECT_EQ(trace.played.size(), 2u) << "traced whichever backend plays";
}

// Ended voices give their room to new ones: a handle of an ended voice must
// never reach the voice that took its place.
TEST(NullAudioBackendTest, AFreedPlaceIsReusedWithoutMixingUpHandles) {
    auto clip = std::make_shared<AudioClip>();
    clip->length = 0.5f;
    clip->lengthKnown = true;
    NullAudioBackend backend;
    // The parameters are loop, volume and start offset, in that order.
    const VoiceId a = backend.Start(clip, {false, 1.0f, 0});
    const VoiceId b = backend.Start(clip, {true, 0.5f, 0});
    const NullAudioBackend::Voice* kept = backend.Find(b);
    backend.Stop(a);
    // Started right after a voice was stopped, so it can take over the freed place, but it must
    // get a handle of its own.
    const VoiceId c = backend.Start(clip, {false, 0.25f, 0.1f});
    EXPECT_NE(c, a);
    EXPECT_EQ(backend.State(a), VoiceState::Stopped);
    backend.SetVolume(a, 0.9f);  // a stale handle changes nothing
    ASSERT_TRUE(backend.Find(c));
    EXPECT_FLOAT_EQ(backend.Find(c)->volume, 0.25f);
    EXPECT_EQ(backend.Find(b), kept) << "a live voice stays where it is";
    EXPECT_EQ(backend.voiceCount(), 2u);

    backend.Update(0.45f);  // c ends (0.1 + 0.45 > 0.5), the looping b wraps later
    EXPECT_EQ(backend.State(c), VoiceState::Stopped);
    EXPECT_EQ(backend.State(b), VoiceState::Playing);
    backend.Update(0.1f);
    // 0.45 s and 0.1 s make 0.55 s, which wraps round the 0.5 s clip to 0.05 s.
    EXPECT_NEAR(backend.Position(b), 0.05f, 1e-4f);
    EXPECT_EQ(backend.voiceCount(), 1u);
    backend.Stop(0);  // no voice: nothing happens
    EXPECT_EQ(backend.voiceCount(), 1u);
}

}  // namespace
