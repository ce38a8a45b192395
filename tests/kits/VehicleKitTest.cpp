#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/kits/vehicle/VehicleKit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/kits/DemoScene.h"

namespace bt {
namespace {

struct VehicleKitTest : DemoScene {
  Object* car = nullptr;
  CarController* controller = nullptr;
  VehicleKitTest() {
    car = &BuildArcadeCar(*scene, "Car", {0, 0, 0});
    controller = car->GetComponent<CarController>();
    Seconds(0.5f);
  }
  float Speed() const { return controller->Speed(); }
  float Roll() const { return Angle(car->Up(), Vec3::Up()); }
  std::vector<SkidMarks*> Skids() const { return car->GetComponentsInChildren<SkidMarks>(); }
  size_t MarkCount() const {
    size_t n = 0;
    for (SkidMarks* s : Skids()) n += s->Marks().size();
    return n;
  }
};

TEST_F(VehicleKitTest, RestsOnItsWheelsAtTheRoad) {
  EXPECT_NEAR(car->Position().y, 0, 0.05f);
  EXPECT_LT(car->GetComponent<RigidBody>()->Velocity().Length(), 0.05f);
  for (WheelCollider* w : car->GetComponentsInChildren<WheelCollider>())
    EXPECT_TRUE(w->IsGrounded());
}

TEST_F(VehicleKitTest, AcceleratesLikeASmallArcadeCar) {
  In().SetAxisOverride("Vertical", 1);
  Seconds(4);
  EXPECT_TRUE(controller->useKeyboard) << "the keyboard took over";
  // About 50 km/h in four seconds, straight ahead.
  EXPECT_GT(Speed(), 12);
  EXPECT_NEAR(car->Position().x, 0, 0.5f);
  Seconds(8);
  // Never much past its top speed.
  EXPECT_GT(Speed(), controller->topSpeed - 3);
  EXPECT_LT(Speed(), controller->topSpeed + 1);
  EXPECT_GT(controller->Revs(), 0.8f);
}

TEST_F(VehicleKitTest, OnScreenControlsDrive) {
  Virtual().SetAxis("Vertical", 1);
  Seconds(2);
  EXPECT_FALSE(controller->useKeyboard);
  EXPECT_GT(Speed(), 5);
  Virtual().SetAxis("Vertical", 0);
  // The keyboard is used: it takes over; the on-screen controls take it back.
  In().SetAxisOverride("Vertical", -1);
  Seconds(0.5f);
  EXPECT_TRUE(controller->useKeyboard);
  In().SetAxisOverride("Vertical", 0);
  Virtual().SetAxis("Horizontal", 0.5f);
  Seconds(0.1f);
  EXPECT_FALSE(controller->useKeyboard);
}

TEST_F(VehicleKitTest, StopsThenReverses) {
  In().SetAxisOverride("Vertical", 1);
  Seconds(4);
  float speed = Speed();
  ASSERT_GT(speed, 12);
  float from = car->Position().z;
  In().SetAxisOverride("Vertical", -1);
  Seconds(3);
  // From about 50 km/h to a stop well inside 25 m; then it backs up.
  float stoppedAt = car->Position().z;
  EXPECT_LT(stoppedAt - from, 25);
  EXPECT_LT(Speed(), 0);
  Seconds(4);
  EXPECT_LT(Speed(), -3);
  EXPECT_GT(Speed(), -controller->reverseSpeed - 1);
  EXPECT_LT(car->Position().z, stoppedAt);
}

TEST_F(VehicleKitTest, TurnsWithoutRollingOver) {
  In().SetAxisOverride("Vertical", 1);
  In().SetAxisOverride("Horizontal", 1);
  float worstRoll = 0, turned = 0, heading = car->EulerAngles().y;
  for (int i = 0; i < 60 * 10; ++i) {
    Frames(1);
    worstRoll = std::max(worstRoll, Roll());
    turned += DeltaAngle(heading, car->EulerAngles().y);
    heading = car->EulerAngles().y;
  }
  // Circled right: the heading went all the way round at least once.
  EXPECT_GT(turned, 360);
  EXPECT_LT(worstRoll, 25);
  EXPECT_LT(car->Position().Length(), 80) << "a tight circle, not a straight line";
  EXPECT_GT(Speed(), 5);
  // Full lock at walking pace turns tighter than at speed.
  EXPECT_GT(controller->maxSteerAngle, controller->highSpeedSteerAngle);
}

// Measured as a driver feels it: from rest to 50 km/h, the circle the car's
// middle runs at full lock held at 3 m/s, and full lock at top speed. The
// city's cars sit on longer wheelbases than the kit's, so both are driven.
TEST_F(VehicleKitTest, TightCircleAtWalkingPaceSteadyAtTopSpeed) {
  struct Case {
    const char* what;
    float halfWheelbase;  // m, front and rear axle from the middle
  };
  const Case cases[] = {
      {"the kit's car", 0}, {"a 2.8 m wheelbase", 1.4f}, {"a 3 m wheelbase", 1.5f}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    Object& test = BuildArcadeCar(*scene, c.what, {x, 0, 0});
    auto* drive = test.GetComponent<CarController>();
    if (c.halfWheelbase > 0) {
      for (WheelCollider* w : test.GetComponentsInChildren<WheelCollider>()) {
        Vec3 at = w->GetObject().LocalPosition();
        w->GetObject().SetLocalPosition(
            {at.x, at.y, at.z > 0 ? c.halfWheelbase : -c.halfWheelbase});
      }
    }
    controller->SetEnabled(false);
    Seconds(0.5f);
    auto speed = [&] { return drive->Speed(); };

    In().SetAxisOverride("Vertical", 1);
    float toFifty = 0;
    while (speed() < 50 / 3.6f && toFifty < 10) {
      Frames(1);
      toFifty += Runtime::kHeadlessFrame;
    }
    RecordProperty(std::string(c.what) + " 0-50 km/h s", std::to_string(toFifty));
    EXPECT_LT(toFifty, 4.0f);
    Seconds(12);
    EXPECT_GT(speed(), drive->topSpeed - 1) << "tops out";
    EXPECT_LT(speed(), drive->topSpeed + 1);

    // Full lock at top speed: it turns, sliding a little, and stays on its wheels.
    In().SetAxisOverride("Horizontal", 1);
    float worstRoll = 0, turned = 0, heading = test.EulerAngles().y;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      worstRoll = std::max(worstRoll, Angle(test.Up(), Vec3::Up()));
      turned += DeltaAngle(heading, test.EulerAngles().y);
      heading = test.EulerAngles().y;
    }
    EXPECT_LT(worstRoll, 10);
    EXPECT_GT(turned, 20);
    EXPECT_LT(turned, 180) << "a turn, not a spin";

    // Slow down to walking pace, then hold 3 m/s at full lock for two laps; the
    // second lap's extent is the circle.
    In().SetAxisOverride("Horizontal", 0);
    In().SetAxisOverride("Vertical", -1);
    while (speed() > 3) Frames(1);
    In().SetAxisOverride("Horizontal", 1);
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f}, paceSum = 0;
    int laps = 0;
    turned = 0;
    heading = test.EulerAngles().y;
    for (int i = 0; i < 60 * 40 && turned < 720; ++i) {
      In().SetAxisOverride("Vertical", std::clamp(3 - speed(), -1.0f, 1.0f));
      Frames(1);
      turned += DeltaAngle(heading, test.EulerAngles().y);
      heading = test.EulerAngles().y;
      if (turned < 360) continue;
      Vec3 p = test.Position();
      lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
      lo[1] = std::min(lo[1], p.z), hi[1] = std::max(hi[1], p.z);
      paceSum += speed();
      ++laps;
    }
    ASSERT_GE(turned, 720) << "two laps";
    EXPECT_NEAR(paceSum / static_cast<float>(laps), 3, 0.3f);
    float across = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    RecordProperty(std::string(c.what) + " circle at 3 m/s m", std::to_string(across));
    EXPECT_LE(across, 11);
    EXPECT_GT(across, 4) << "a circle, not a spin on the spot";
    In().SetAxisOverride("Horizontal", 0);
    In().SetAxisOverride("Vertical", 0);
    test.SetActive(false);
  }
}

TEST_F(VehicleKitTest, HardTurnAtSpeedLeavesSkidMarksAndSound) {
  In().SetAxisOverride("Vertical", 1);
  Seconds(3);
  EXPECT_EQ(MarkCount(), 0u) << "no marks driving straight";
  // Handbrake turn.
  In().PushKey(Key::Space, true);
  In().SetAxisOverride("Horizontal", 1);
  float loudest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    for (SkidMarks* s : Skids()) loudest = std::max(loudest, s->SkidVolume());
  }
  EXPECT_GT(MarkCount(), 5u);
  EXPECT_GT(loudest, 0.3f);
  for (SkidMarks* s : Skids()) {
    for (const SkidQuad& q : s->Marks()) {
      EXPECT_NEAR(q.corners[0].y, 0.02f, 0.05f) << "on the road";
      EXPECT_NEAR(Distance(q.corners[0], q.corners[1]), s->markWidth, 1e-3f);
    }
  }
  // Stopped, the sound dies away and no more marks come.
  In().PushKey(Key::Space, false);
  In().SetAxisOverride("Horizontal", 0);
  In().SetAxisOverride("Vertical", 0);
  Seconds(6);
  size_t marks = MarkCount();
  Seconds(1);
  EXPECT_EQ(MarkCount(), marks);
  for (SkidMarks* s : Skids()) EXPECT_EQ(s->SkidVolume(), 0);
}

// Past `maxMarks` the oldest marks go: each wheel keeps its newest marks, oldest
// first, still joined end to end; a smaller limit holds from the next mark on.
TEST_F(VehicleKitTest, OldestMarksGoPastTheLimit) {
  for (SkidMarks* s : Skids()) s->maxMarks = 4;
  In().SetAxisOverride("Vertical", 1);
  Seconds(3);
  In().PushKey(Key::Space, true);
  In().SetAxisOverride("Horizontal", 1);
  auto joined = [](const SkidMarks& s) {
    auto marks = s.Marks();
    for (size_t i = 1; i < marks.size(); ++i) {
      // A piece begins where the one before it ended.
      float gap = Distance(marks[i - 1].corners[2], marks[i].corners[1]) +
                  Distance(marks[i - 1].corners[3], marks[i].corners[0]);
      if (gap > 0.05f) return false;
    }
    return true;
  };
  auto newest = [](const SkidMarks& s) {
    return s.Marks().empty() ? Vec3() : s.Marks().back().corners[2];
  };
  for (int limit : {4, 2, 0}) {
    SCOPED_TRACE(limit);
    for (SkidMarks* s : Skids()) s->maxMarks = limit;
    std::vector<Vec3> before;
    for (SkidMarks* s : Skids()) before.push_back(newest(*s));
    int full = 0;
    for (int i = 0; i < 20; ++i) Frames(1);
    std::vector<SkidMarks*> skids = Skids();
    for (size_t w = 0; w < skids.size(); ++w) {
      const SkidMarks& s = *skids[w];
      EXPECT_TRUE(joined(s));
      if (s.Marks().size() == size_t(limit)) ++full;
      // A wheel that laid a mark since the new limit keeps no more than it.
      if (!(newest(s) == before[w])) {
        EXPECT_LE(s.Marks().size(), size_t(limit));
      }
    }
    if (limit > 0) {
      EXPECT_GT(full, 0) << "some wheel slid far enough to fill its marks";
    }
  }
}

TEST_F(VehicleKitTest, HandbrakeLocksTheRearWheelsAndCutsTheirDrive) {
  // The on-screen button and the keyboard's Space, each with the throttle held.
  for (bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard ? "Space" : "on-screen Handbrake");
    auto drive = [&](bool handbrake) {
      if (keyboard) {
        In().SetAxisOverride("Vertical", 1);
        In().PushKey(Key::Space, handbrake);
      } else {
        Virtual().SetAxis("Vertical", 1);
        handbrake ? Virtual().Press("Handbrake") : Virtual().Release("Handbrake");
      }
      Frames(2);
    };
    drive(false);
    drive(true);
    int rear = 0;
    for (WheelCollider* w : car->GetComponentsInChildren<WheelCollider>()) {
      const bool front = car->InverseTransformPoint(w->GetObject().Position()).z > 0;
      SCOPED_TRACE(w->GetObject().Name());
      if (front) {
        EXPECT_GT(w->motorTorque, 0) << "the front wheels still pull";
        EXPECT_LT(w->brakeTorque, controller->maxBrakeTorque);
      } else {
        ++rear;
        EXPECT_EQ(w->motorTorque, 0);
        EXPECT_GE(w->brakeTorque, 2 * controller->maxBrakeTorque);
      }
    }
    EXPECT_EQ(rear, 2);
    drive(false);
    for (WheelCollider* w : car->GetComponentsInChildren<WheelCollider>()) {
      EXPECT_GT(w->motorTorque, 0) << "released, all four pull again";
    }
    In().SetAxisOverride("Vertical", 0);
    Virtual().SetAxis("Vertical", 0);
  }
}

TEST_F(VehicleKitTest, SkidSoundFollowsTheLoudestSlidingTyre) {
  InstallAudio(rt);
  rt.Service<AudioSystem>().AddClip("Skid", std::vector<float>(4410, 0.1f), 44100);
  Object& squeal = rt.CurrentSceneRef().CreateObject("skidSound", car);
  auto* source = squeal.AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = true;
  source->volume = 0;
  source->clip = {"Skid"};
  controller->skidSound = "skidSound";
  In().SetAxisOverride("Vertical", 1);
  Seconds(3);
  EXPECT_EQ(source->volume, 0) << "driving straight";
  In().PushKey(Key::Space, true);
  In().SetAxisOverride("Horizontal", 1);
  float loudest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    float tyres = 0;
    for (SkidMarks* s : Skids()) tyres = std::max(tyres, s->SkidVolume());
    // The tyres are read after the controller's step of the same physics step.
    EXPECT_NEAR(source->volume, tyres, 0.1f) << "frame " << i;
    loudest = std::max(loudest, source->volume);
  }
  EXPECT_GT(loudest, 0.3f);
  EXPECT_TRUE(source->IsPlaying()) << "a squeal starts its clip";
  In().PushKey(Key::Space, false);
  In().SetAxisOverride("Horizontal", 0);
  In().SetAxisOverride("Vertical", 0);
  Seconds(6);
  EXPECT_EQ(source->volume, 0) << "stopped: silent again";
}

TEST_F(VehicleKitTest, EngineNoteFollowsTheRevsAndItsVolumeTheThrottle) {
  InstallAudio(rt);
  auto* engine = car->AddComponent<AudioSource>();
  engine->clip = {"EngineHum"};
  engine->loop = true;
  engine->volume = 0.6f;
  controller->engineClip = {"EngineHum"};
  Seconds(0.5f);
  const float idlePitch = engine->pitch, idleVolume = engine->volume;
  EXPECT_LT(idlePitch, 1) << "a low idle";
  EXPECT_LT(idleVolume, 0.6f * 0.6f) << "quiet with the throttle released";

  In().SetAxisOverride("Vertical", 1);
  Frames(1);
  const float pullAway = engine->pitch;
  float last = pullAway;
  bool rising = true;
  for (int i = 0; i < 60 * 12; ++i) {
    Frames(1);
    rising = rising && engine->pitch >= last - 1e-4f;
    last = engine->pitch;
  }
  EXPECT_TRUE(rising) << "the note never drops while the car gathers speed";
  EXPECT_GE(engine->pitch, 1.5f * pullAway) << "full throttle from rest raises the note by half";
  EXPECT_GE(engine->pitch, 2 * idlePitch);
  EXPECT_NEAR(engine->volume, 0.6f, 1e-3f) << "the scene's volume at full throttle";

  // Let go at speed: quieter at once, the note falling only with the speed.
  In().SetAxisOverride("Vertical", 0);
  const float atSpeed = engine->pitch;
  Seconds(0.5f);
  EXPECT_NEAR(engine->volume, idleVolume, 1e-3f);
  EXPECT_GT(engine->pitch, 0.9f * atSpeed);
  EXPECT_GT(engine->pitch, idlePitch + 0.5f);

  // Backing up: loud again, a middling note.
  In().SetAxisOverride("Vertical", -1);
  Seconds(9);
  ASSERT_LT(Speed(), -3);
  EXPECT_NEAR(engine->volume, 0.6f, 1e-3f);
  EXPECT_GT(engine->pitch, idlePitch + 0.1f);
  EXPECT_LT(engine->pitch, atSpeed);
}

// What the car runs into: a wall, a lamp post, a parked car; a nudge at
// parking speed is silent, 30 km/h into any of them is heard.
TEST_F(VehicleKitTest, ImpactsSoundAsHardAsTheyWere) {
  InstallAudio(rt);
  rt.Service<AudioSystem>().AddClip("Crash", std::vector<float>(22050, 0.1f), 22050);
  Object& bang = scene->CreateObject("crashSound", car);
  auto* crash = bang.AddComponent<AudioSource>();
  crash->clip = {"Crash"};
  crash->playOnAwake = false;
  controller->crashSound = "crashSound";
  AudioSystem& audio = rt.Service<AudioSystem>();
  struct Case {
    const char* what;
    float speed;        // m/s
    float least, most;  // loudness of the bang
  };
  const Case cases[] = {{"wall", 30 / 3.6f, 0.6f, 0.9f},       {"post", 30 / 3.6f, 0.6f, 0.9f},
                        {"parked car", 30 / 3.6f, 0.3f, 0.9f}, {"wall", 1.2f, 0, 0},
                        {"wall", 15 / 3.6f, 0.2f, 0.45f},      {"wall", 40 / 3.6f, 0.9f, 1}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.speed) + " m/s");
    x += 40;
    Vec3 at{x, 0, 20};
    // Each one's near face at z = 20; the car's nose starts half a metre short of it.
    const std::string what = c.what;
    Object* hit = nullptr;
    if (what == "wall") hit = &Box("Wall", at + Vec3{0, 1.5f, 0.25f}, {8, 3, 0.5f});
    if (what == "post") hit = &Box("Post", at + Vec3{0, 2, 0.1f}, {0.2f, 4, 0.2f});
    if (what == "parked car") {
      hit = &BuildArcadeCar(*scene, "Parked", at + Vec3{0, 0, 2});
      // It could bang too, but nobody drives it: the one bang is the driven car's.
      auto* parked = hit->GetComponent<CarController>();
      parked->SetEnabled(false);
      auto* its = scene->CreateObject("crashSound", hit).AddComponent<AudioSource>();
      its->clip = {"Crash"};
      its->playOnAwake = false;
      parked->crashSound = "crashSound";
    }
    const Vec3 hitAt = hit->Position();
    auto* touched = hit->AddComponent<Recorder>();
    car->GetComponent<RigidBody>()->SetVelocity(Vec3::Zero());
    car->SetPositionAndRotation({x, 0, 20 - 2.0f - 0.5f}, Quat::Identity());
    Seconds(0.5f);
    int before = audio.PlayCount("Crash");
    car->GetComponent<RigidBody>()->SetVelocity({0, 0, c.speed});
    float loudest = 0;
    for (int i = 0; i < 60 * 4; ++i) {
      Frames(1);
      for (const AudioVoice& v : audio.Voices())
        if (v.clip.name == "Crash") loudest = std::max(loudest, v.volume);
    }
    EXPECT_FALSE(touched->collisions.empty()) << "the car reached it";
    if (what == "parked car") {
      EXPECT_GT(hit->Position().z, hitAt.z + 0.3f) << "pushed along";
    } else {
      EXPECT_LT(car->Position().z, 20 - 1.5f) << "stopped by it";
      EXPECT_GT(car->Position().z, 20 - 2.6f) << "after touching it";
    }
    if (c.most == 0) {
      EXPECT_EQ(audio.PlayCount("Crash"), before);
      continue;
    }
    EXPECT_EQ(audio.PlayCount("Crash"), before + 1) << "one bang, not a rattle";
    EXPECT_GE(loudest, c.least);
    EXPECT_LE(loudest, c.most);
  }
}

TEST_F(VehicleKitTest, DisabledControllerLetsGo) {
  In().SetAxisOverride("Vertical", 1);
  Seconds(2);
  controller->SetEnabled(false);
  for (WheelCollider* w : car->GetComponentsInChildren<WheelCollider>())
    EXPECT_EQ(w->motorTorque, 0);
  float speed = Speed();
  Seconds(1);
  EXPECT_LT(Speed(), speed) << "coasts, no longer driven";
}

// A parked car: its controller is off from the start, so it never had its scene
// start, yet it still tells how fast the car rolls and does not drive it.
TEST_F(VehicleKitTest, ControllerNeverEnabledReadsSpeedAndDoesNotDrive) {
  Object& parked = BuildArcadeCar(*scene, "Parked", {10, 0, 0});
  auto* idle = parked.GetComponent<CarController>();
  idle->SetEnabled(false);
  In().SetAxisOverride("Vertical", 1);
  Seconds(0.5f);
  for (WheelCollider* w : parked.GetComponentsInChildren<WheelCollider>())
    EXPECT_EQ(w->motorTorque, 0);
  parked.GetComponent<RigidBody>()->SetVelocity(parked.Forward() * 4);
  Frames(1);
  EXPECT_GT(idle->Speed(), 3);
}

TEST_F(VehicleKitTest, ChaseCameraHangsBehindAndSwingsRound) {
  Object& cam = scene->CreateObject("PlayerCamera");
  cam.SetPosition({20, 10, 20});  // somewhere else entirely at first
  auto* chase = cam.AddComponent<ChaseCamera>();
  chase->target = car;
  chase->distance = 3.6f;
  chase->height = 2;
  Seconds(4);
  Vec3 behind = car->Position() - car->Forward() * chase->distance;
  EXPECT_NEAR(cam.Position().x, behind.x, 0.1f);
  EXPECT_NEAR(cam.Position().z, behind.z, 0.1f);
  EXPECT_NEAR(cam.Position().y, car->Position().y + chase->height, 0.1f);
  EXPECT_GT(Dot(cam.Forward(), car->Forward()), 0.8f) << "looks over the car";
  // The car turns round; the camera follows it round with some lag.
  car->SetRotation(Quat::Euler(0, 90, 0));
  Frames(1);
  EXPECT_LT(Dot((car->Position() - cam.Position()).Normalized(), car->Forward()), 0.9f);
  Seconds(3);
  behind = car->Position() - car->Forward() * chase->distance;
  EXPECT_NEAR(Distance(cam.Position(), behind + Vec3{0, chase->height, 0}), 0, 0.2f);
  // Disabled, it leaves the camera where it is.
  chase->SetEnabled(false);
  Vec3 at = cam.Position();
  car->SetPosition({50, 0, 50});
  Seconds(1);
  EXPECT_EQ(cam.Position(), at);
}

TEST_F(VehicleKitTest, DrivesThroughAFinishTrigger) {
  Object& finish = Trigger("Finish", {0, 1, 40}, {8, 2, 2});
  In().SetAxisOverride("Vertical", 1);
  Seconds(8);
  auto* log = finish.GetComponent<Recorder>();
  EXPECT_EQ(log->heard, (std::vector<std::string>{"enter CarCollider", "leave CarCollider"}));
  EXPECT_GT(car->Position().z, 45);
}

}  // namespace
}  // namespace bt
