#include "platform/LinuxPlatform.h"

#include "platform/JsonFilePreferences.h"
#include "platform/NullHaptics.h"
#include "platform/QtHttpSessionFactory.h"
#include "platform/SecretServiceKeychain.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"

namespace duovella {

struct LinuxPlatform::Owned {
  SystemClock clock;
  QtHttpSessionFactory http{clock};
  JsonFilePreferences preferences{JsonFilePreferences::defaultPath()};
  SecretServiceKeychain keychain;
  SystemRandom random;
  NullHaptics haptics;
};

LinuxPlatform::LinuxPlatform() : owned_(std::make_unique<Owned>()) {
  platform_.clock = &owned_->clock;
  platform_.http = &owned_->http;
  platform_.preferences = &owned_->preferences;
  platform_.keychain = &owned_->keychain;
  platform_.random = &owned_->random;
  platform_.haptics = &owned_->haptics;
}

LinuxPlatform::~LinuxPlatform() = default;

}  // namespace duovella
