/*
 * Keeps this phone's own snapshot and the partner's cloud state, and moves data between sensors,
 * room backend, screens and the shared store. Battery, health, weather and profile edits replace
 * `mySnapshot_`; `syncWithCloudNow` sends it, `applyRoomSyncResult` turns the answer into the
 * partner state, and `publishToWidgetsAndWatch` writes both after a debounce. Network and sensor
 * work runs in coroutines. The model can be destroyed or the room changed while they wait, so they
 * check a guarded pointer before touching members again and, where it matters, the room.
 */
#include "viewmodel/DashboardViewModel.h"

#include <cmath>
#include <limits>

#include "model/BackendConfig.h"
#include "model/CoupleProfileStore.h"
#include "model/MascotAvatarStyle.h"
#include "model/PartnerText.h"
#include "model/SharedSnapshotStore.h"
#include "model/StressCalculator.h"
#include "model/TextParsing.h"
#include "platform/AppLifecycle.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/InAppNotifications.h"
#include "platform/LocationManager.h"
#include "platform/LocationManagerFactory.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "services/AppServices.h"
#include "services/BackgroundSyncCoordinator.h"
#include "services/CareNotificationService.h"
#include "services/DeviceBatteryMonitor.h"
#include "services/DualCityWeatherService.h"
#include "services/HealthKitService.h"
#include "sync/CoupleSyncBackend.h"
#include "sync/CoupleSyncError.h"
#include "sync/RoomSyncResult.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {

namespace {

const QString kSetupCompletedKey = QStringLiteral("duovella.has_completed_initial_setup");
const QString kOwnCodeMessage =
    QStringLiteral("这是你自己的专属配对码哦～请把它发给 TA 输入，或在此输入 TA 屏幕上的 6 位代码");
const QString kBindSuccessToast = QStringLiteral("配对成功！已与 TA 实时连接 💞");

// Times that have certainly passed: the first poke sends, the first partner weather fetches.
constexpr Instant kDistantPast = Instant::fromReferenceSeconds(-63113904000.0);

constexpr double kStateSpringResponse = 0.28;
constexpr double kSnapshotSpringResponse = 0.24;
constexpr double kToastSpringResponse = 0.25;
constexpr double kSpringDamping = 0.85;
constexpr double kToastFadeSeconds = 0.25;
constexpr double kPartnerWeatherRefetchSeconds = 600;
constexpr double kPartnerUnchangedRefreshSeconds = 45;
constexpr double kPokeSecondHapticDelay = 0.11;

QString normalizedRoomCode(const QString& code) { return code.trimmed().toUpper(); }

// Coordinates are rounded to two decimals, so small position changes keep the key: latitudes
// 31.2304 and 31.2312 both print as 31.23. `applyRoomSyncResult` compares this key with the last
// one to decide on a new fetch.
QString partnerWeatherFetchKey(const CityWeatherSnapshot& weather) {
  return weather.cityName + QLatin1Char('_') + QString::asprintf("%.2f", weather.latitude) + QLatin1Char('_') +
         QString::asprintf("%.2f", weather.longitude);
}

LocationAuthorizationStatus initialLocationAuthStatus(AppServices& services) {
  if (const LocationManager* manager = services.weather().locationManager()) return manager->authorizationStatus();
  if (LocationManagerFactory* factory = services.platform().location) return factory->create()->authorizationStatus();
  return LocationAuthorizationStatus::notDetermined;
}

// Gives two snapshots the same fixed time, so comparing the copies shows whether anything besides
// `updatedAt` differs.
VitalSnapshot withoutUpdateTime(VitalSnapshot snapshot) {
  snapshot.updatedAt = kDistantPast;
  return snapshot;
}

}  // namespace

// Brackets the property changes a screen should animate.
class DashboardViewModel::AnimatedChange {
 public:
  // The end signal comes from the destructor, so returning early from the scope still closes the
  // bracket. Keep the scope tight and free of co_await: it holds a plain reference to the model,
  // which could be destroyed during a wait.
  AnimatedChange(DashboardViewModel& model, ChangeCurve curve, double duration, double damping) : model_(model) {
    Q_EMIT model_.animatedChangeBegan(curve, duration, damping);
  }
  ~AnimatedChange() { Q_EMIT model_.animatedChangeEnded(); }
  AnimatedChange(const AnimatedChange&) = delete;
  AnimatedChange& operator=(const AnimatedChange&) = delete;

 private:
  DashboardViewModel& model_;
};

// The cancellation token of one polling loop.
struct DashboardViewModel::PollingLoop {
  int intervalSeconds = 0;
  // `stopCloudPolling` sets this; the loop and its current sync read it after their waits. They
  // share ownership of the token, so it stays readable once the model has let go of it.
  bool cancelled = false;
};

QString DashboardViewModel::rawValue(FocusedPerson person) {
  return person == FocusedPerson::me ? QStringLiteral("me") : QStringLiteral("partner");
}

std::optional<DashboardViewModel::FocusedPerson> DashboardViewModel::focusedPersonFromRawValue(const QString& raw) {
  if (raw == QLatin1String("partner")) return FocusedPerson::partner;
  if (raw == QLatin1String("me")) return FocusedPerson::me;
  return std::nullopt;
}

DashboardViewModel::DashboardViewModel(AppServices& services, std::shared_ptr<CoupleSyncBackend> syncBackend,
                                       QObject* parent)
    : QObject(parent),
      services_(services),
      platform_(services.platform()),
      // 1. Observable properties in declaration order, then the plain ones.
      mySnapshot_(),
      latestWristReceipt_(platform_.preferences->string(CareNotificationService::kLastWristReceiptTextKey)),
      locationAuthStatus_(initialLocationAuthStatus(services)),
      profileStore_(std::make_unique<CoupleProfileStore>(platform_)),
      healthService_(services.health()),
      batteryMonitor_(std::make_unique<DeviceBatteryMonitor>(platform_)),
      syncBackend_(syncBackend ? std::move(syncBackend) : std::make_shared<SupabaseRESTBackend>(platform_)),
      lastCloudPokeAt_(kDistantPast),
      lastPartnerWeatherFetchAt_(kDistantPast) {
  connect(profileStore_.get(), &CoupleProfileStore::pairedRoomCodeChanged, this, &DashboardViewModel::roomCodesChanged);
  connect(profileStore_.get(), &CoupleProfileStore::draftRoomCodeChanged, this, &DashboardViewModel::roomCodesChanged);

  // 2. to 4. The own snapshot: the stored one when live data is wanted, else a fresh baseline.
  const VitalSnapshot stored = SharedSnapshotStore::loadMySnapshot(platform_);
  // Stays empty without a real battery reading. A fresh baseline then claims 100 percent and not
  // charging, while a restored snapshot keeps its stored charge.
  std::optional<std::pair<qint64, bool>> realBattery;
  if (batteryMonitor_->isRealBatteryAvailable())
    realBattery = std::make_pair(batteryMonitor_->batteryPercent(), batteryMonitor_->isCharging());

  VitalSnapshot own;
  // The stored readings are taken over only when live health data is preferred and the stored id
  // is not the literal "me". Otherwise the snapshot starts from score 28, a goal of 8000 steps and
  // the current time.
  if (!profileStore_->preferLiveHealthKit() || stored.id == QLatin1String("me")) {
    own.id = profileStore_->deviceId();
    own.displayName = profileStore_->nickname();
    own.avatarEmoji = profileStore_->avatarEmoji();
    own.stressScore = 28;
    own.batteryPercent = realBattery ? realBattery->first : 100;
    own.isCharging = realBattery ? realBattery->second : false;
    own.stepGoal = 8000;
    own.cityWeather = profileStore_->myCityWeather();
    own.updatedAt = now();
  } else {
    // Id, name and avatar from the profile override the stored copy. Weather is overridden only if
    // the profile has some, and `updatedAt` keeps the stored time, so old readings do not pass for
    // new ones.
    own = stored;
    own.id = profileStore_->deviceId();
    own.displayName = profileStore_->nickname();
    own.avatarEmoji = profileStore_->avatarEmoji();
    if (profileStore_->myCityWeather()) own.cityWeather = profileStore_->myCityWeather();
    if (realBattery) {
      own.batteryPercent = realBattery->first;
      own.isCharging = realBattery->second;
    }
  }
  mySnapshot_ = own;

  // 5. Observers.
  observeLiveBatteryAndAppForeground();
  observeWristQuickCareReplies();

  // 6. The pairing as stored.
  restorePairing();

  // 7. Weather, asking for location only once the first-run setup is done.
  startOnNextTurn([](DashboardViewModel& model) -> QCoro::Task<void> {
    co_await model.refreshDualCityWeather(true, model.hasCompletedInitialSetup());
  });

  // 8.
  publishToWidgetsAndWatch();
}

// The loop's coroutine can outlive this object while it sleeps, so it has to find its token
// cancelled when it wakes. Dropping the debounce object discards a store write that is still
// waiting.
DashboardViewModel::~DashboardViewModel() {
  stopCloudPolling();
  publishDebounceTask_.reset();
}

// Runs from the constructor and assigns the partner state directly. A stored demo code is cleared
// and an unpaired bundle saved; a real code resumes as connected or waiting; without a code the
// bundle is saved as unpaired and a health refresh starts if live data is preferred.
void DashboardViewModel::restorePairing() {
  const std::optional<QString> code = profileStore_->pairedRoomCode();
  if (code && !code->isEmpty() && *code == QLatin1String(kDemoRoomCode)) {
    setPairedRoomCode(std::nullopt);
    saveBundleNow();
    return;
  }
  if (code && !code->isEmpty()) {
    // The stored partner counts only if the shared bundle was saved for this very code and as
    // connected. A bundle for ABC234 with XYZ789 paired leads to waiting, so a partner from
    // another room is not shown.
    if (SharedSnapshotStore::loadPairedRoomCode(platform_) == *code &&
        SharedSnapshotStore::loadIsPartnerConnected(platform_)) {
      partnerCloudState_ = PartnerCloudState::connected(*code, SharedSnapshotStore::loadPartnerSnapshot(platform_));
      startCloudPolling(kConnectedPollSeconds);
    } else {
      partnerCloudState_ = PartnerCloudState::waitingForPartner(*code);
      startCloudPolling(kWaitingPollSeconds);
    }
    // Refreshes on the next turn, since the polling loop sleeps a full interval before its first
    // sync. A successful health refresh ends with a cloud sync of its own in a paired room, so one
    // of the two calls is enough.
    startOnNextTurn([](DashboardViewModel& model) -> QCoro::Task<void> {
      if (model.profileStore_->preferLiveHealthKit())
        co_await model.connectAndRefreshHealthKit(true);
      else
        co_await model.syncWithCloudNow(true);
    });
    return;
  }
  if (profileStore_->preferLiveHealthKit()) {
    startOnNextTurn(
        [](DashboardViewModel& model) -> QCoro::Task<void> { co_await model.connectAndRefreshHealthKit(true); });
  }
  saveBundleNow();
}

void DashboardViewModel::startOnNextTurn(std::function<QCoro::Task<void>(DashboardViewModel&)> task) {
  // The returned task is dropped and runs on by itself. Pass lambdas without captures: the
  // coroutine may outlive the callback that holds the closure, and its captures would then be read
  // from freed memory. The model arrives as a parameter instead.
  platform_.clock->callAfter(0, this, [this, task = std::move(task)]() { task(*this); });
}

// ---------------------------------------------------------------------------------------------
// Property writers: each notifies only on a real change.

template <typename T, typename Signal>
void DashboardViewModel::assign(T& member, const T& value, Signal changed) {
  // Compares before writing, so bindings are not re-evaluated for an equal value, and writes
  // before emitting, so a slot that reads the property sees the new one.
  if (member == value) return;
  member = value;
  Q_EMIT(this->*changed)();
}

void DashboardViewModel::setFocusedPerson(FocusedPerson person) {
  assign(focusedPerson_, person, &DashboardViewModel::focusedPersonChanged);
}

void DashboardViewModel::setMySnapshot(const VitalSnapshot& snapshot) {
  assign(mySnapshot_, snapshot, &DashboardViewModel::mySnapshotChanged);
}

void DashboardViewModel::setPartnerCloudState(const PartnerCloudState& state) {
  assign(partnerCloudState_, state, &DashboardViewModel::partnerCloudStateChanged);
}

void DashboardViewModel::setIsSyncing(bool value) { assign(isSyncing_, value, &DashboardViewModel::isSyncingChanged); }

void DashboardViewModel::setIsCloudWorking(bool value) {
  assign(isCloudWorking_, value, &DashboardViewModel::isCloudWorkingChanged);
}

void DashboardViewModel::setStatusBannerMessage(const std::optional<QString>& text) {
  assign(statusBannerMessage_, text, &DashboardViewModel::statusBannerMessageChanged);
}

void DashboardViewModel::setCloudErrorMessage(const std::optional<QString>& text) {
  assign(cloudErrorMessage_, text, &DashboardViewModel::cloudErrorMessageChanged);
}

void DashboardViewModel::setHugToastText(const std::optional<QString>& text) {
  assign(hugToastText_, text, &DashboardViewModel::hugToastTextChanged);
}

void DashboardViewModel::setSelectedCareAction(QuickCareAction action) {
  assign(selectedCareAction_, action, &DashboardViewModel::selectedCareActionChanged);
}

void DashboardViewModel::setLatestWristReceipt(const std::optional<QString>& text) {
  assign(latestWristReceipt_, text, &DashboardViewModel::latestWristReceiptChanged);
}

void DashboardViewModel::setLocationAuthStatus(LocationAuthorizationStatus status) {
  assign(locationAuthStatus_, status, &DashboardViewModel::locationAuthStatusChanged);
}

void DashboardViewModel::setPairedRoomCode(const std::optional<QString>& code) {
  profileStore_->setPairedRoomCode(code);
}

// ---------------------------------------------------------------------------------------------

Instant DashboardViewModel::now() const { return platform_.clock->now(); }

std::optional<QString> DashboardViewModel::realRoomCode() const {
  const std::optional<QString> code = profileStore_->pairedRoomCode();
  // An absent, empty or demo code counts as no room, which keeps the syncs and care gestures that
  // start from this answer off the backend.
  if (!code || code->isEmpty() || *code == QLatin1String(kDemoRoomCode)) return std::nullopt;
  return code;
}

bool DashboardViewModel::isPairedToRealRoom() const {
  return profileStore_->isPaired() && profileStore_->pairedRoomCode() != QString::fromLatin1(kDemoRoomCode);
}

bool DashboardViewModel::hasCompletedInitialSetup() const {
  return platform_.preferences->boolean(kSetupCompletedKey).value_or(false);
}

// ---------------------------------------------------------------------------------------------
// Observers

void DashboardViewModel::observeLiveBatteryAndAppForeground() {
  // Both values change together in one refresh; handle the latest pair once, on the next turn.
  auto schedule = [this]() {
    if (batteryChangePending_) return;
    batteryChangePending_ = true;
    platform_.clock->callAfter(0, this, [this]() {
      // Cleared before handling, so a change reported meanwhile schedules another turn instead of
      // being lost.
      batteryChangePending_ = false;
      handleBatteryChange();
    });
  };
  connect(batteryMonitor_.get(), &DeviceBatteryMonitor::batteryPercentChanged, this, schedule);
  connect(batteryMonitor_.get(), &DeviceBatteryMonitor::isChargingChanged, this, schedule);

  // Polling stops in the background and `handleDidBecomeActive` starts it again. A platform
  // without lifecycle events keeps the loop running.
  if (AppLifecycle* lifecycle = platform_.lifecycle) {
    connect(lifecycle, &AppLifecycle::didBecomeActive, this, &DashboardViewModel::handleDidBecomeActive);
    connect(lifecycle, &AppLifecycle::didEnterBackground, this, &DashboardViewModel::stopCloudPolling);
  }
}

void DashboardViewModel::handleBatteryChange() {
  if (!batteryMonitor_->isRealBatteryAvailable()) return;
  const qint64 percent = batteryMonitor_->batteryPercent();
  const bool charging = batteryMonitor_->isCharging();
  // `handleDidBecomeActive` refreshes the monitor, which can schedule this call, and then stores
  // the same values itself; this comparison then ends the call without a second publish and sync.
  if (mySnapshot_.batteryPercent == percent && mySnapshot_.isCharging == charging) return;
  VitalSnapshot snapshot = mySnapshot_;
  snapshot.batteryPercent = percent;
  snapshot.isCharging = charging;
  snapshot.updatedAt = now();
  setMySnapshot(snapshot);
  publishToWidgetsAndWatch();
  if (isPairedToRealRoom()) {
    // The pointer is passed as a parameter, not captured: the lambda object dies at the end of
    // this statement, while a parameter lives in the coroutine's frame through the wait.
    [](QPointer<DashboardViewModel> self) -> QCoro::Task<void> {
      if (self) co_await self->syncWithCloudNow(true);
    }(this);
  }
}

void DashboardViewModel::handleDidBecomeActive() {
  batteryMonitor_->refresh();
  if (batteryMonitor_->isRealBatteryAvailable()) {
    VitalSnapshot snapshot = mySnapshot_;
    snapshot.batteryPercent = batteryMonitor_->batteryPercent();
    snapshot.isCharging = batteryMonitor_->isCharging();
    setMySnapshot(snapshot);
  }
  setLatestWristReceipt(platform_.preferences->string(CareNotificationService::kLastWristReceiptTextKey));

  startOnNextTurn([](DashboardViewModel& model) { return model.activationRefresh(); });

  if (const auto receipt = CareNotificationService::consumeUnseenWristReceipt(platform_)) {
    platform_.haptics->notification(Haptics::NotificationKind::success);
    setLatestWristReceipt(receipt->first);
    showToast(receipt->first);
  }

  // The interval follows the last known state. `startCloudPolling` cancels an earlier loop, so
  // repeated activations do not add up to several.
  if (realRoomCode()) startCloudPolling(partnerCloudState_.isConnected() ? kConnectedPollSeconds : kWaitingPollSeconds);
}

QCoro::Task<void> DashboardViewModel::activationRefresh() {
  QPointer<DashboardViewModel> self(this);
  co_await refreshDualCityWeather(true, hasCompletedInitialSetup());
  if (!self) co_return;
  if (profileStore_->preferLiveHealthKit())
    co_await connectAndRefreshHealthKit(true);
  else if (isPairedToRealRoom())
    co_await syncWithCloudNow(true);
}

void DashboardViewModel::observeWristQuickCareReplies() {
  if (!platform_.inAppNotifications) return;
  platform_.inAppNotifications->observe(
      CareNotificationService::kDidTriggerQuickCareFromWrist, this, [this](const QVariant& object) {
        if (object.typeId() != QMetaType::QString) return;
        const QString receipt = object.toString();
        // The reply may arrive while another handler is running: take it on the next turn.
        platform_.clock->callAfter(0, this, [this, receipt]() { handleWristReply(receipt); });
      });
}

void DashboardViewModel::handleWristReply(const QString& receipt) {
  setLatestWristReceipt(receipt);
  // In the foreground the receipt is shown now and its unseen mark consumed, or the next
  // activation would show it a second time. Otherwise the mark stays, and `handleDidBecomeActive`
  // shows the receipt later.
  if (platform_.lifecycle && platform_.lifecycle->isActive()) {
    CareNotificationService::consumeUnseenWristReceipt(platform_);
    showToast(QStringLiteral("✅ ") + receipt);
  }
}

// ---------------------------------------------------------------------------------------------
// Toast

void DashboardViewModel::showToast(const QString& text) {
  {
    AnimatedChange change(*this, ChangeCurve::spring, kToastSpringResponse, kSpringDamping);
    setHugToastText(text);
  }
  platform_.clock->callAfter(kToastSeconds, this, [this, text]() {
    // A later toast with another text has replaced this one, and its own timer will clear it. With
    // A shown first and B a second later, A's timer finds B and leaves it.
    if (hugToastText_ != text) return;
    AnimatedChange change(*this, ChangeCurve::easeOut, kToastFadeSeconds, 1.0);
    setHugToastText(std::nullopt);
  });
}

// ---------------------------------------------------------------------------------------------
// Pairing

bool DashboardViewModel::isDevDemoRoom() const {
  return profileStore_->pairedRoomCode() == QString::fromLatin1(kDemoRoomCode);
}

QString DashboardViewModel::waitingOrDraftCode() const {
  if (const auto code = realRoomCode()) return *code;
  return profileStore_->draftRoomCode();
}

// Validates the code, leaves a different old room, registers this phone in the new one and returns
// true once the backend has accepted. A rejected code sets the error message without a request.
// `isCloudWorking` is raised after the checks and lowered on success and failure alike.
QCoro::Task<bool> DashboardViewModel::bindToRoom(QString code, bool silentToast, bool isJoiningPartnerCode) {
  // Trimming and upper-casing come before the length check, so " ab12cd " is measured as the 6
  // characters of AB12CD.
  const QString normalized = normalizedRoomCode(code);
  const qsizetype length = text::characterCount(normalized);
  if (length < CoupleProfileStore::kMinRoomCodeLength || length > CoupleProfileStore::kMaxRoomCodeLength) {
    setCloudErrorMessage(CoupleSyncError::invalidRoomCode().errorDescription());
    co_return false;
  }
  // Applies just to joining: `ensureWaitingRoomRegistered` and `refreshMyExclusiveCode` pass this
  // phone's own code on purpose, with `isJoiningPartnerCode` false.
  if (isJoiningPartnerCode && normalized != QLatin1String(kDemoRoomCode) &&
      normalized == waitingOrDraftCode().toUpper()) {
    setCloudErrorMessage(kOwnCodeMessage);
    platform_.haptics->notification(Haptics::NotificationKind::warning);
    co_return false;
  }

  setIsCloudWorking(true);
  setCloudErrorMessage(std::nullopt);

  QPointer<DashboardViewModel> self(this);
  // A local share keeps the backend alive through the waits even if the model is destroyed.
  std::shared_ptr<CoupleSyncBackend> backend = syncBackend_;
  const QString deviceId = profileStore_->deviceId();

  const std::optional<QString> old = profileStore_->pairedRoomCode();
  if (old && !old->isEmpty() && *old != normalized && *old != QLatin1String(kDemoRoomCode)) {
    co_await backend->deleteMyCloudData(*old, deviceId);
    if (!self) co_return false;
  }

  const VitalSnapshot snapshot = mySnapshot_;
  const auto result = co_await backend->syncMember(normalized, deviceId, snapshot);
  if (!self) co_return false;
  if (!result) {
    setCloudErrorMessage(result.errorDescription());
    setIsCloudWorking(false);
    co_return false;
  }

  // The code is stored before the result is applied, because `publishToWidgetsAndWatch`, called
  // from there, reads it from the profile store. A failed request above leaves the stored code as
  // it was.
  setPairedRoomCode(normalized);
  applyRoomSyncResult(result.value(), normalized);
  if (!result.value().partnerSnapshot) {
    startCloudPolling(kWaitingPollSeconds);
  } else {
    platform_.haptics->notification(Haptics::NotificationKind::success);
    startCloudPolling(kConnectedPollSeconds);
    if (!silentToast) showToast(kBindSuccessToast);
  }
  setIsCloudWorking(false);
  co_return true;
}

QCoro::Task<void> DashboardViewModel::ensureWaitingRoomRegistered() {
  if (partnerCloudState_.isConnected()) co_return;
  co_await bindToRoom(waitingOrDraftCode(), true, false);
}

QCoro::Task<void> DashboardViewModel::refreshMyExclusiveCode() {
  QPointer<DashboardViewModel> self(this);
  std::shared_ptr<CoupleSyncBackend> backend = syncBackend_;
  const std::optional<QString> old = profileStore_->pairedRoomCode();
  const QString deviceId = profileStore_->deviceId();
  if (old && *old != QLatin1String(kDemoRoomCode)) {
    co_await backend->deleteMyCloudData(*old, deviceId);
    if (!self) co_return;
  }
  // Cleared before binding, so `bindToRoom` finds no old room and does not delete its data a
  // second time.
  setPairedRoomCode(std::nullopt);
  profileStore_->regenerateDraftCode();
  setPartnerCloudState(PartnerCloudState::unpairedPreview());
  co_await bindToRoom(profileStore_->draftRoomCode(), true, false);
}

QCoro::Task<void> DashboardViewModel::unpairAndDeleteCloudData() {
  QPointer<DashboardViewModel> self(this);
  std::shared_ptr<CoupleSyncBackend> backend = syncBackend_;
  const std::optional<QString> old = profileStore_->pairedRoomCode();
  setIsCloudWorking(true);
  setCloudErrorMessage(std::nullopt);
  // Stopped ahead of the delete, so no tick can start another `syncMember` for the old room during
  // the wait and write this phone's data back.
  stopCloudPolling();

  const QString deviceId = profileStore_->deviceId();
  if (old && *old != QLatin1String(kDemoRoomCode)) {
    co_await backend->deleteMyCloudData(*old, deviceId);
    if (!self) co_return;
  }

  platform_.preferences->remove(CoupleProfileStore::kLastSeenHugKey);
  platform_.preferences->remove(CoupleProfileStore::kLastSeenHugNoteKey);
  services_.careNotifications().resetPartnerSessionAlertsAndReceipts();

  {
    AnimatedChange change(*this, ChangeCurve::spring, kStateSpringResponse, kSpringDamping);
    setPairedRoomCode(std::nullopt);
    setPartnerCloudState(PartnerCloudState::unpairedPreview());
    setLatestWristReceipt(std::nullopt);
    setHugToastText(std::nullopt);
  }

  // The partner may have joined under this phone's own code; keeping it would let the pairing gate
  // register straight back into the room where the partner's row still is.
  if (old && normalizedRoomCode(*old) == normalizedRoomCode(profileStore_->draftRoomCode()))
    profileStore_->regenerateDraftCode();

  // The direct save replaces the old partner in the store at once. The publish after it drops a
  // debounced write from before the unpairing, which would otherwise bring the old partner back.
  saveBundleNow();
  publishToWidgetsAndWatch();
  setIsCloudWorking(false);
}

// ---------------------------------------------------------------------------------------------
// Polling and room results

void DashboardViewModel::stopCloudPolling() {
  if (pollingTask_) pollingTask_->cancelled = true;
  pollingTask_.reset();
}

// One loop is current at a time: the old one is cancelled before a new token is made. The first
// sync follows after a full interval, so callers that need data now have to sync themselves.
void DashboardViewModel::startCloudPolling(int intervalSeconds) {
  stopCloudPolling();
  pollingTask_ = std::make_shared<PollingLoop>(PollingLoop{intervalSeconds, false});
  runPollingLoop(this, pollingTask_);
}

QCoro::Task<void> DashboardViewModel::runPollingLoop(QPointer<DashboardViewModel> self,
                                                     std::shared_ptr<PollingLoop> loop) {
  Clock* clock = self->platform_.clock;
  QPointer<Clock> clockGuard(clock);
  while (!loop->cancelled) {
    co_await clock->sleep(loop->intervalSeconds);
    if (loop->cancelled || !self || !clockGuard) co_return;
    // The sync may itself switch the interval through `startCloudPolling`. That cancels this
    // loop's token, the while condition ends it, and the new loop carries on alone.
    co_await self->syncWithCloudNow(true, loop);
  }
}

QCoro::Task<void> DashboardViewModel::syncWithCloudNow(bool silent) { return syncWithCloudNow(silent, nullptr); }

QCoro::Task<void> DashboardViewModel::syncWithCloudNow(bool silent, std::shared_ptr<const PollingLoop> poll) {
  const std::optional<QString> code = realRoomCode();
  if (!code) co_return;
  // Silent syncs leave the progress flag and the error text alone, so a failing background poll
  // does not disturb the screen.
  if (!silent) {
    setIsCloudWorking(true);
    setCloudErrorMessage(std::nullopt);
  }
  // Taken before the request, because applying the result overwrites the state that the change of
  // connection is judged against.
  const bool wasConnected = partnerCloudState_.isConnected();

  QPointer<DashboardViewModel> self(this);
  std::shared_ptr<CoupleSyncBackend> backend = syncBackend_;
  const QString roomCode = *code;
  const QString deviceId = profileStore_->deviceId();
  const VitalSnapshot snapshot = mySnapshot_;
  const auto result = co_await backend->syncMember(roomCode, deviceId, snapshot);
  // A cancelled poll drops its answer, since the room may have been left or the interval changed
  // during the request.
  if (!self || (poll && poll->cancelled)) co_return;
  if (!result) {
    if (!silent) {
      setCloudErrorMessage(result.errorDescription());
      setIsCloudWorking(false);
    }
    co_return;
  }

  applyRoomSyncResult(result.value(), roomCode);
  // Just a change of connection restarts the polling. Connected before and after, the running loop
  // goes on at its interval; a partner who has left moves it to the waiting interval, one who has
  // joined to the connected one.
  if (wasConnected && !result.value().partnerSnapshot) {
    startCloudPolling(kWaitingPollSeconds);
  } else if (!wasConnected && result.value().partnerSnapshot) {
    platform_.haptics->notification(Haptics::NotificationKind::success);
    startCloudPolling(kConnectedPollSeconds);
    showToast(QStringLiteral("配对成功！") + PartnerText::isolated(result.value().partnerSnapshot->displayName) +
              QStringLiteral(" 已加入 💞"));
  }
  if (!silent) {
    setCloudErrorMessage(std::nullopt);
    setIsCloudWorking(false);
  }
}

// Decides what a backend answer changes. It may queue a weather fetch, then sets the waiting state
// for a room without a partner or, with one, raises hugs and alerts and stores the new snapshot.
// When it replaces the partner state, it also publishes to the shared store.
void DashboardViewModel::applyRoomSyncResult(const RoomSyncResult& result, const QString& roomCode) {
  std::optional<VitalSnapshot> partner = result.partnerSnapshot;

  if (partner && partner->cityWeather) {
    CityWeatherSnapshot weather = *partner->cityWeather;
    // Keep the last known temperature when a row of the same city arrives without one.
    if (partnerCloudState_.isConnected()) {
      const auto& stored = partnerCloudState_.partner()->cityWeather;
      if (stored && stored->cityName == weather.cityName && !weather.temperatureCelsius) {
        weather = *stored;
        partner->cityWeather = weather;
      }
    }
    const QString key = partnerWeatherFetchKey(weather);
    // A new place is fetched at once, the same place after more than 600 seconds: 590 seconds
    // after the last fetch nothing starts, at 601 it does. Key and time are noted when the fetch
    // is scheduled, so polls arriving before its answer do not start it again.
    if (key != lastPartnerWeatherFetchKey_ ||
        now().secondsSince(lastPartnerWeatherFetchAt_) > kPartnerWeatherRefetchSeconds) {
      lastPartnerWeatherFetchKey_ = key;
      lastPartnerWeatherFetchAt_ = now();
      // Started once this result has been applied, so even a fetch that answers at once
      // compares against the new partner.
      platform_.clock->callAfter(0, this, [this, weather, roomCode]() { fetchPartnerWeather(weather, roomCode); });
    }
  }

  if (!partner) {
    if (partnerCloudState_ == PartnerCloudState::waitingForPartner(roomCode)) return;
    {
      AnimatedChange change(*this, ChangeCurve::spring, kStateSpringResponse, kSpringDamping);
      setPartnerCloudState(PartnerCloudState::waitingForPartner(roomCode));
    }
    publishToWidgetsAndWatch();
    return;
  }

  // Hugs and alerts are looked at before the comparison below, which returns early for an
  // unchanged snapshot.
  if (const auto announcement = profileStore_->consumeUnseenHug(*partner)) {
    showToast(*announcement);
    services_.careNotifications().notifyPartnerHug(*partner);
  }
  services_.careNotifications().evaluatePartnerCareAlerts(*partner);

  if (partnerCloudState_.isConnected() && partnerCloudState_.roomCode() == roomCode) {
    const VitalSnapshot& current = *partnerCloudState_.partner();
    // A snapshot that differs in time alone replaces the state without animation, and only if it
    // is at least 45 seconds newer or its relative time reads differently. With the current one
    // from 12:00:00, one from 12:00:30 passes only through a changed text, one from 12:00:45
    // passes anyway.
    if (withoutUpdateTime(current) == withoutUpdateTime(*partner)) {
      const Instant at = now();
      const bool newer = partner->updatedAt.secondsSince(current.updatedAt) >= kPartnerUnchangedRefreshSeconds;
      if (newer || current.relativeSyncText(at) != partner->relativeSyncText(at)) {
        setPartnerCloudState(PartnerCloudState::connected(roomCode, *partner));
        publishToWidgetsAndWatch();
      }
      return;
    }
  }
  {
    AnimatedChange change(*this, ChangeCurve::spring, kStateSpringResponse, kSpringDamping);
    setPartnerCloudState(PartnerCloudState::connected(roomCode, *partner));
  }
  publishToWidgetsAndWatch();
}

QCoro::Task<void> DashboardViewModel::fetchPartnerWeather(CityWeatherSnapshot weather, QString roomCode) {
  QPointer<DashboardViewModel> self(this);
  const CityWeatherSnapshot fetched = co_await services_.weather().fetchLiveWeather(weather);
  if (!self) co_return;
  // During the fetch the room may have changed or the partner moved to another city; the fetched
  // weather then no longer fits the partner shown and is dropped.
  if (!partnerCloudState_.isConnected() || partnerCloudState_.roomCode() != roomCode) co_return;
  // Copied after the wait, so fields that a sync updated meanwhile are kept and just the weather
  // is replaced.
  VitalSnapshot partner = *partnerCloudState_.partner();
  if (!partner.cityWeather || partner.cityWeather->cityName != weather.cityName) co_return;
  if (*partner.cityWeather == fetched) co_return;
  partner.cityWeather = fetched;
  setPartnerCloudState(PartnerCloudState::connected(roomCode, partner));
  publishToWidgetsAndWatch();
}

// Writes the unpaired bundle without debounce: a demo partner, no room code and not connected.
// Callers use it when no pairing remains.
void DashboardViewModel::saveBundleNow() {
  SharedSnapshotStore::saveBundle(platform_, mySnapshot_, VitalSnapshot::demoPartnerNeva(now()), std::nullopt,
                                  profileStore_->deviceId(), false);
}

void DashboardViewModel::publishToWidgetsAndWatch() {
  publishDebounceTask_.reset();

  VitalSnapshot partner;
  if (partnerCloudState_.isConnected()) {
    partner = *partnerCloudState_.partner();
    partner.displayName = SupabaseRESTBackend::sanitizedPartnerDisplayName(partner.displayName);
  } else {
    partner = VitalSnapshot::demoPartnerNeva(now());
  }
  // The values are copied now, and the callback takes a pointer to the platform but none to the
  // model; a change made later needs another call to reach the store.
  const VitalSnapshot own = mySnapshot_;
  const std::optional<QString> code = profileStore_->pairedRoomCode();
  const QString deviceId = profileStore_->deviceId();
  const bool connected = partnerCloudState_.isConnected();

  // Cancelling is dropping the context object: the clock then skips the write.
  publishDebounceTask_ = std::make_unique<QObject>();
  Platform* platform = &platform_;
  platform_.clock->callAfter(kPublishDebounceSeconds, publishDebounceTask_.get(),
                             [platform, own, partner, code, deviceId, connected]() {
                               SharedSnapshotStore::saveBundle(*platform, own, partner, code, deviceId, connected);
                             });
}

// ---------------------------------------------------------------------------------------------
// Health, profile and weather

QCoro::Task<void> DashboardViewModel::connectAndRefreshHealthKit(bool silent) {
  QPointer<DashboardViewModel> self(this);
  if (!silent) setIsSyncing(true);
  batteryMonitor_->refresh();

  const std::optional<QString> authorizationError = co_await healthService_.requestReadAuthorization();
  if (!self) co_return;
  if (authorizationError) {
    if (silent) co_return;
    setStatusBannerMessage(QStringLiteral("无法读取 HealthKit：") + *authorizationError);
    setIsSyncing(false);
    co_return;
  }

  // Remembered once authorization has returned without an error, so later launches restore the
  // stored readings and refresh them by themselves.
  profileStore_->setPreferLiveHealthKit(true);
  healthService_.startBackgroundObserversIfNeeded(BackgroundSyncCoordinator::silentSyncAction(services_));

  const HealthKitService::HealthReading reading = co_await healthService_.fetchLatestReading();
  if (!self) co_return;

  const qint64 stress = reading.hrvMilliseconds
                            ? StressCalculator::calculateScore(*reading.hrvMilliseconds, reading.restingHeartRateBPM)
                            : 28;
  qint64 batteryPercent = mySnapshot_.batteryPercent;
  bool charging = mySnapshot_.isCharging;
  if (batteryMonitor_->isRealBatteryAvailable()) {
    batteryPercent = batteryMonitor_->batteryPercent();
    charging = batteryMonitor_->isCharging();
  }

  {
    AnimatedChange change(*this, ChangeCurve::spring, kSnapshotSpringResponse, kSpringDamping);
    // Built from nothing instead of from `mySnapshot_`: a missing reading becomes 0 and does not
    // keep an old value, while the sleep stage hours are passed on as they came.
    VitalSnapshot snapshot;
    snapshot.id = profileStore_->deviceId();
    snapshot.displayName = profileStore_->nickname();
    snapshot.avatarEmoji = profileStore_->avatarEmoji();
    snapshot.stressScore = stress;
    snapshot.hrvMilliseconds = reading.hrvMilliseconds.value_or(0);
    snapshot.sleepHours = reading.sleepHours.value_or(0);
    snapshot.deepSleepHours = reading.deepSleepHours;
    snapshot.coreSleepHours = reading.coreSleepHours;
    snapshot.remSleepHours = reading.remSleepHours;
    snapshot.batteryPercent = batteryPercent;
    snapshot.isCharging = charging;
    snapshot.heartRateBPM = reading.heartRateBPM.value_or(0);
    snapshot.restingHeartRateBPM = reading.restingHeartRateBPM.value_or(0);
    snapshot.todaySteps = reading.todaySteps.value_or(0);
    snapshot.stepGoal = 8000;
    snapshot.cityWeather = profileStore_->myCityWeather();
    snapshot.updatedAt = now();
    setMySnapshot(snapshot);
    if (!silent) {
      // HealthKit does not report a refused read permission as an error, so a request can succeed
      // and still bring no data; the banner's text depends on whether a reading came back.
      const bool readSomething = reading.hrvMilliseconds || reading.heartRateBPM ||
                                 reading.sleepHours.value_or(0) > 0 || reading.todaySteps.value_or(0) > 0;
      setStatusBannerMessage(readSomething ? QStringLiteral("已开启真实健康与电量自动同步")
                                           : QStringLiteral("已连接 Apple 健康（佩戴手表后睡眠与压力将自动出现）"));
    }
  }

  publishToWidgetsAndWatch();
  if (isPairedToRealRoom()) {
    co_await syncWithCloudNow(true);
    if (!self) co_return;
  }
  if (!silent) setIsSyncing(false);
}

// Runs the visible refreshes one after another: health, then weather, then cloud. The syncs inside
// the first two are silent, so the last one is what shows the cloud's progress and errors.
QCoro::Task<void> DashboardViewModel::refreshCurrentMode() {
  QPointer<DashboardViewModel> self(this);
  co_await connectAndRefreshHealthKit(false);
  if (!self) co_return;
  co_await refreshDualCityWeather(false, true);
  if (!self) co_return;
  if (isPairedToRealRoom()) co_await syncWithCloudNow(false);
}

void DashboardViewModel::updateProfile(const QString& nickname, const QString& avatarEmoji) {
  QString name = nickname.trimmed();
  if (name.isEmpty()) name = QStringLiteral("我");
  profileStore_->setNickname(name);
  profileStore_->setAvatarEmoji(avatarEmoji);
  VitalSnapshot snapshot = mySnapshot_;
  snapshot.displayName = name;
  snapshot.avatarEmoji = avatarEmoji;
  setMySnapshot(snapshot);
  publishToWidgetsAndWatch();
  if (isPairedToRealRoom()) {
    [](QPointer<DashboardViewModel> self) -> QCoro::Task<void> {
      if (self) co_await self->syncWithCloudNow(true);
    }(this);
  }
}

QCoro::Task<void> DashboardViewModel::refreshDualCityWeather(bool silent, bool allowLocationPrompt) {
  QPointer<DashboardViewModel> self(this);
  DualCityWeatherService& weatherService = services_.weather();
  const MyCityWeatherResult own =
      co_await weatherService.requestAuthorizationAndFetchMyCityWeather(allowLocationPrompt);
  if (!self) co_return;
  const std::optional<CityWeatherSnapshot>& weather = own.weather;
  const LocationAuthorizationStatus status = own.status;
  setLocationAuthStatus(status);
  bool changed = false;

  // `changed` is worked out against the old snapshot before it is replaced. It moves `updatedAt`
  // forward and later decides on a sync, so unchanged weather does neither.
  auto applyOwnWeather = [this, &changed](const CityWeatherSnapshot& w) {
    changed = mySnapshot_.cityWeather != w;
    profileStore_->setMyCityWeather(w);
    AnimatedChange change(*this, ChangeCurve::spring, kSnapshotSpringResponse, kSpringDamping);
    VitalSnapshot snapshot = mySnapshot_;
    snapshot.cityWeather = w;
    if (changed) snapshot.updatedAt = now();
    setMySnapshot(snapshot);
  };

  if (weather) {
    applyOwnWeather(*weather);
  } else if (const auto cached = profileStore_->myCityWeather();
             cached && (status == LocationAuthorizationStatus::authorizedAlways ||
                        status == LocationAuthorizationStatus::authorizedWhenInUse)) {
    // No weather of our own came back, but a city is cached and location is permitted: that city
    // is fetched again. With permission denied or undecided the snapshot keeps its weather.
    const CityWeatherSnapshot fetched = co_await weatherService.fetchLiveWeather(*cached);
    if (!self) co_return;
    applyOwnWeather(fetched);
  }

  if (isDevDemoRoom()) {
    VitalSnapshot demo = VitalSnapshot::demoPartnerNeva(now());
    if (demo.cityWeather) {
      demo.cityWeather = co_await weatherService.fetchLiveWeather(*demo.cityWeather);
      if (!self) co_return;
    }
    if (isDevDemoRoom()) setPartnerCloudState(PartnerCloudState::connected(QString::fromLatin1(kDemoRoomCode), demo));
  } else if (partnerCloudState_.isConnected() && partnerCloudState_.partner()->cityWeather) {
    // Room and city are noted to recognise after the wait whether the weather still fits; the
    // partner is then copied afresh, keeping what a sync changed meanwhile.
    const QString room = partnerCloudState_.roomCode();
    const CityWeatherSnapshot partnerWeather = *partnerCloudState_.partner()->cityWeather;
    const CityWeatherSnapshot fetched = co_await weatherService.fetchLiveWeather(partnerWeather);
    if (!self) co_return;
    if (partnerCloudState_.isConnected() && partnerCloudState_.roomCode() == room &&
        partnerCloudState_.partner()->cityWeather &&
        partnerCloudState_.partner()->cityWeather->cityName == partnerWeather.cityName) {
      VitalSnapshot partner = *partnerCloudState_.partner();
      partner.cityWeather = fetched;
      setPartnerCloudState(PartnerCloudState::connected(room, partner));
    }
  }

  publishToWidgetsAndWatch();
  if (changed && isPairedToRealRoom()) co_await syncWithCloudNow(true);
}

// ---------------------------------------------------------------------------------------------
// Care gestures and pokes

void DashboardViewModel::sendQuickCare(QuickCareAction action) {
  platform_.haptics->impact(Haptics::ImpactStyle::soft);
  setSelectedCareAction(action);
  const std::optional<QString> code = realRoomCode();
  if (!code) return;
  sendCareNote(*code, action.cloudNote(), true);
}

// Strings are taken by value, so they live in the coroutine's frame after the caller has returned;
// neither caller awaits the task.
QCoro::Task<void> DashboardViewModel::sendCareNote(QString roomCode, QString note, bool reportFailure) {
  QPointer<DashboardViewModel> self(this);
  std::shared_ptr<CoupleSyncBackend> backend = syncBackend_;
  const QString deviceId = profileStore_->deviceId();
  const auto result = co_await backend->sendHug(roomCode, deviceId, note);
  if (!self) co_return;
  if (result) {
    applyRoomSyncResult(result.value(), roomCode);
  } else if (reportFailure) {
    showToast(QStringLiteral("发送稍慢：") + result.errorDescription());
  }
}

QCoro::Task<void> DashboardViewModel::playDelayedPokeHaptic() {
  QPointer<DashboardViewModel> self(this);
  // The second, softer tap follows 0.11 seconds after the first. `pokeMascot` does not await it,
  // so its toast appears without delay.
  Haptics* haptics = platform_.haptics;
  co_await platform_.clock->sleep(kPokeSecondHapticDelay);
  if (!self) co_return;
  haptics->impact(Haptics::ImpactStyle::soft, 0.75);
}

void DashboardViewModel::pokeMascot(FocusedPerson person) {
  platform_.haptics->impact(Haptics::ImpactStyle::rigid, 0.9);
  playDelayedPokeHaptic();

  if (person == FocusedPerson::me) {
    const QString name = MascotAvatarStyle::from(mySnapshot_.avatarEmoji).characterName();
    showToast(QStringLiteral("✨ 戳了戳自己的") + name + QStringLiteral("，Q 弹满格！"));
    return;
  }

  const QString name = partnerCloudState_.isConnected()
                           ? SupabaseRESTBackend::sanitizedPartnerDisplayName(partnerCloudState_.partner()->displayName)
                           : VitalSnapshot::demoPartnerNeva(now()).displayName;
  // Read from the store directly and not through `realRoomCode`, so that a poke in the demo room
  // gets its toast before the next check ends it without a cloud note.
  const std::optional<QString> code = profileStore_->pairedRoomCode();
  if (!code || code->isEmpty()) return;
  showToast(QStringLiteral("💞 戳了戳 ") + PartnerText::isolated(name) + QStringLiteral(" 的小脸蛋！"));
  if (*code == QLatin1String(kDemoRoomCode)) return;

  const Instant at = now();
  // `lastCloudPokeAt_` starts in the distant past, so the first poke sends. Afterwards a note goes
  // out once `kPokeNoteIntervalSeconds` have passed since the last attempt; the time is set before
  // sending, so a failed note also counts. Toast and haptics are not limited.
  if (at.secondsSince(lastCloudPokeAt_) >= kPokeNoteIntervalSeconds) {
    lastCloudPokeAt_ = at;
    sendCareNote(*code, QuickCareAction::pokeNote(), false);
  }
}

}  // namespace duovella
