#include "tests/reliability/crash/SavePlan.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace bt::crash {

namespace {

constexpr int kBuildings = 5;
constexpr int kCars = 3;
constexpr int kWeapons = 3;
// The slider runs to 1; its minimum is moved before each tap on its centre, so the
// tap writes a value of its own: 0.525, 0.535, ... 0.715.
constexpr float kSliderMax = 1.0f;
constexpr float kSliderValueTolerance = 1e-4f;

std::string Key(const char* stem, int n) {
  return stem + std::to_string(n);
}

float SliderMin(int k) {
  return 0.05f + 0.02f * static_cast<float>(k % 20);
}

// The ammunition counts stay what the test sets: a clip holds 1..10 (pistol) or
// 1..30 (rifles) cartridges, and the spare clips may be any number.
struct AmmoCount {
  const char* shared;  // the shared member the script sets
  const char* key;     // the store key the save writes
  int (*value)(int k);
};
const AmmoCount kAmmo[] = {
    {"GunScript.PistolClipCount", "PistolClipCountInt", [](int k) { return k; }},
    {"GunScript.AKClipCount", "AKClipCountInt", [](int k) { return k + 1; }},
    {"GunScript.M4ClipCount", "M4ClipCountInt", [](int k) { return k + 2; }},
    {"GunScript.PistolAmmoCount", "PistolAmmoCountInt", [](int k) { return 1 + k % 10; }},
    {"GunScript.AKAmmoCount", "AKAmmoCountInt", [](int k) { return 1 + k % 30; }},
    {"GunScript.M4AmmoCount", "M4AmmoCountInt", [](int k) { return 1 + (k + 7) % 30; }},
};

bool IntRow(const StoreRows& rows, const std::string& key, int64_t& value, std::string& why) {
  auto it = rows.find(key);
  if (it == rows.end()) {
    value = 0;  // a key never written reads 0
    return true;
  }
  if (it->second.kind != 0) {
    why = key + " is not an int";
    return false;
  }
  value = it->second.intValue;
  return true;
}

// One-hot flags: key1..keyN must be 1 for `one` and 0 (or missing) for the others.
bool OneHot(const StoreRows& rows, const char* stem, int count, int one, std::string& why) {
  for (int n = 1; n <= count; ++n) {
    int64_t v = 0;
    if (!IntRow(rows, Key(stem, n), v, why)) return false;
    if (v != (n == one ? 1 : 0)) {
      why = Key(stem, n) + " = " + std::to_string(v);
      return false;
    }
  }
  return true;
}

}  // namespace

int SaveMoney(int k) {
  return 100 * k;
}
int SaveBuilding(int k) {
  return k % kBuildings + 1;
}
int SaveCar(int k) {
  return k % kCars + 1;
}
int SaveWeapon(int k) {
  return (k / kCars) % kWeapons + 1;
}

std::map<std::string, int> SaveValues(int k) {
  std::map<std::string, int> values;
  values["TotalCoins"] = SaveMoney(k);
  for (int n = 1; n <= kBuildings; ++n) {
    values[Key("StartInHouse", n)] = n == SaveBuilding(k);
    values[Key("OwnHouse", n)] = n == SaveBuilding(k);
  }
  for (int n = 1; n <= kCars; ++n) values[Key("OwnCar", n)] = n == SaveCar(k);
  for (int n = 1; n <= kWeapons; ++n) values[Key("OwnGun", n)] = n == SaveWeapon(k);
  for (const AmmoCount& a : kAmmo) values[a.key] = a.value(k);
  return values;
}

float SliderValue(int k) {
  // The value at the slider's centre, as the slider computes it.
  const float min = SliderMin(k);
  return min + (kSliderMax - min) * 0.5f;
}

int GraphicsLevel(int k) {
  return k % 3;
}

bool SameHeld(const Held& a, const Held& b) {
  return a.save == b.save && std::fabs(a.slider - b.slider) <= kSliderValueTolerance &&
         a.graphics == b.graphics;
}

std::string Describe(const Held& held) {
  char text[96];
  std::snprintf(text, sizeof text, "save %s, slider %.4f, graphics %d",
                held.save ? std::to_string(*held.save).c_str() : "none", held.slider,
                held.graphics);
  return text;
}

bool ReadHeld(const StoreRows& rows, Held& held, std::string& why) {
  held = Held();
  if (auto it = rows.find("CameraSlider"); it != rows.end()) {
    if (it->second.kind != 1) {
      why = "CameraSlider is not a float";
      return false;
    }
    held.slider = static_cast<float>(it->second.floatValue);
  }
  int64_t graphics = 0;
  if (!IntRow(rows, "GraphicsQuality", graphics, why)) return false;
  held.graphics = static_cast<int>(graphics);

  int64_t money = 0;
  if (!IntRow(rows, "TotalCoins", money, why)) return false;
  if (rows.count("TotalCoins") == 0) {
    // No save yet: the fresh start writes zeros, never a start building.
    for (int n = 1; n <= kBuildings; ++n) {
      int64_t v = 0;
      if (!IntRow(rows, Key("StartInHouse", n), v, why)) return false;
      if (v != 0) {
        why = Key("StartInHouse", n) + " = " + std::to_string(v) + " without TotalCoins";
        return false;
      }
    }
    return true;
  }
  if (money <= 0 || money % 100 != 0) {
    why = "TotalCoins = " + std::to_string(money) + " is no save's money";
    return false;
  }
  const int k = static_cast<int>(money / 100);
  // The money names the save; every other key must be of that save too.
  if (!OneHot(rows, "StartInHouse", kBuildings, SaveBuilding(k), why) ||
      !OneHot(rows, "OwnHouse", kBuildings, SaveBuilding(k), why) ||
      !OneHot(rows, "OwnCar", kCars, SaveCar(k), why) ||
      !OneHot(rows, "OwnGun", kWeapons, SaveWeapon(k), why)) {
    why += " does not belong to save " + std::to_string(k);
    return false;
  }
  for (const AmmoCount& a : kAmmo) {
    int64_t v = 0;
    if (!IntRow(rows, a.key, v, why)) return false;
    if (v != a.value(k)) {
      why = std::string(a.key) + " = " + std::to_string(v) + " does not belong to save " +
            std::to_string(k) + " (" + std::to_string(a.value(k)) + ")";
      return false;
    }
  }
  held.save = k;
  return true;
}

std::vector<Change> RunChanges(int first, int count) {
  std::vector<Change> changes;
  for (int k = first + 1; k <= first + count; ++k) {
    changes.push_back({ChangeKind::Save, k});
    changes.push_back({ChangeKind::Slider, k});
    changes.push_back({ChangeKind::Graphics, k});
  }
  return changes;
}

std::string RunScript(int first, int count) {
  std::ostringstream s;
  s << "# Saves " << first + 1 << " to " << first + count
    << " for the crash test, each followed by a slider and a graphics change.\n";
  s << "frames 2\n";
  auto flags = [&s](const char* member, int count, int one) {
    for (int n = 1; n <= count; ++n)
      s << "set SaveGameScript." << member << n << (n == one ? " true\n" : " false\n");
  };
  auto zeros = [&s](const char* key, int count, int one) {
    for (int n = 1; n <= count; ++n) {
      if (n != one) s << "prefs.set " << key << n << " 0\n";
    }
  };
  for (int k = first + 1; k <= first + count; ++k) {
    const int building = SaveBuilding(k);
    // The one building owned is the one the save dialog opens in; the car and the
    // weapon count as bought in this run, so the save writes them as owned.
    flags("OwnHouse", kBuildings, building);
    flags("BoughtCar", kCars, SaveCar(k));
    flags("BoughtGun", kWeapons, SaveWeapon(k));
    s << "set GUIControls.TotalCoins " << SaveMoney(k) << "\n";
    for (const AmmoCount& a : kAmmo) s << "set " << a.shared << " " << a.value(k) << "\n";
    s << "teleport PlayerTransform to \"House " << building << "\"\n";
    s << "frames 3\n";
    s << "expect active:SaveGame == true\n";
    // The click lands in the frame after the finger went down; what the save does
    // not write (ownership is only ever written as 1) is cleared in that same frame,
    // so the frame's one commit holds the whole save.
    s << "tap SaveGameYes\n";
    zeros("OwnHouse", kBuildings, building);
    zeros("OwnCar", kCars, SaveCar(k));
    zeros("OwnGun", kWeapons, SaveWeapon(k));
    s << "frames 1\n";
    s << "expect prefs.int:TotalCoins == " << SaveMoney(k) << "\n";
    s << "expect timescale == 1\n";

    s << "tap PauseButtonNewX\n";
    s << "frames 1\n";
    char min[16];
    std::snprintf(min, sizeof min, "%.2f", static_cast<double>(SliderMin(k)));
    s << "set field:CameraSlider.Slider.minValue " << min << "\n";
    s << "tap CameraSlider\n";
    s << "print prefs.float:CameraSlider\n";
    s << "frames 1\n";

    s << "tap PauseGraphics\n";
    s << "frames 1\n";
    s << "tap Graphics" << GraphicsLevel(k) + 1 << "\n";
    s << "seconds 0.2\n";
    s << "print prefs.int:GraphicsQuality\n";
    s << "tap GraphicsX\n";
    s << "frames 1\n";
    s << "tap PauseResume\n";
    s << "frames 1\n";
    s << "expect timescale == 1\n";
  }
  return s.str();
}

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

LineMeaning ReadLine(const std::string& line, const std::vector<Change>& changes,
                     size_t confirmed) {
  if (line == "ok active:SaveGame == true") return LineMeaning::SaveAnnounced;
  const Change* next = confirmed < changes.size() ? &changes[confirmed] : nullptr;
  const std::string saved = "ok prefs.int:TotalCoins == ";
  const std::string slider = "prefs.float:CameraSlider = ";
  const std::string graphics = "prefs.int:GraphicsQuality = ";
  if (StartsWith(line, saved)) {
    if (next && next->kind == ChangeKind::Save &&
        line.substr(saved.size()) == std::to_string(SaveMoney(next->save)))
      return LineMeaning::Confirmed;
    return LineMeaning::OutOfOrder;
  }
  if (StartsWith(line, slider)) {
    float v = 0;
    if (next && next->kind == ChangeKind::Slider &&
        std::sscanf(line.c_str() + slider.size(), "%f", &v) == 1 &&
        std::fabs(v - SliderValue(next->save)) <= kSliderValueTolerance)
      return LineMeaning::Confirmed;
    return LineMeaning::OutOfOrder;
  }
  if (StartsWith(line, graphics)) {
    if (next && next->kind == ChangeKind::Graphics &&
        line.substr(graphics.size()) == std::to_string(GraphicsLevel(next->save)))
      return LineMeaning::Confirmed;
    return LineMeaning::OutOfOrder;
  }
  return LineMeaning::Other;
}

Held Apply(Held held, const std::vector<Change>& changes, size_t applied) {
  for (size_t i = 0; i < applied && i < changes.size(); ++i) {
    const Change& c = changes[i];
    switch (c.kind) {
      case ChangeKind::Save:
        held.save = c.save;
        break;
      case ChangeKind::Slider:
        held.slider = SliderValue(c.save);
        break;
      case ChangeKind::Graphics:
        held.graphics = GraphicsLevel(c.save);
        break;
    }
  }
  return held;
}

}  // namespace bt::crash
