#pragma once
// The screen states the screenshot tool renders. Each screen's file registers its scenes with
// DUOVELLA_SCENES; a scene prepares a phone, loads its QML and may act on it before the picture.

#include <QString>
#include <functional>
#include <vector>

#include "screen_support/ScreenPhone.h"

namespace duovella::screenshots {

struct Scene {
  QString name;  // the PNG's file name, without ".png"
  QString qml;   // a QML document whose root fills the window
  int width = 393;
  int height = 852;
  std::function<void(testing::ScreenPhone&)> before;  // runs before the QML is loaded
  std::function<void(testing::ScreenPhone&)> after;   // runs after it was loaded
  double settleSeconds = 0.6;                         // test time to let entry animations end
};

std::vector<Scene>& registry();

struct Registrar {
  explicit Registrar(std::function<std::vector<Scene>()> make) {
    for (auto& scene : make()) registry().push_back(std::move(scene));
  }
};

}  // namespace duovella::screenshots

#define DUOVELLA_SCENES_CONCAT2(a, b) a##b
#define DUOVELLA_SCENES_CONCAT(a, b) DUOVELLA_SCENES_CONCAT2(a, b)
// DUOVELLA_SCENES([] { return std::vector<Scene>{...}; });
#define DUOVELLA_SCENES(make) \
  static const ::duovella::screenshots::Registrar DUOVELLA_SCENES_CONCAT(sceneRegistrar, __LINE__)(make)
