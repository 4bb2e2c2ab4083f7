/*
 * Holds the state the screens bind to in private members, exposed through const getters and
 * notifying properties; focusedPerson is the one property a binding can write. Work that has to
 * wait is declared as a QCoro task, while short actions return void. The profile store, battery
 * monitor and polling handle belong to this object, the sync backend may be shared with whoever
 * passed it in, and the services, platform and health service are borrowed references. Room syncs
 * can be started directly or by a cancellable polling loop, so a late answer has to be matched to
 * the poll that asked for it.
 */
#pragma once
// The one object that owns the app's live state: the own snapshot, the pairing with the partner,
// the busy flags and texts the screens show, the room polling and the shared-bundle publishing.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "model/CityWeatherSnapshot.h"
#include "model/QuickCareAction.h"
#include "model/VitalSnapshot.h"
#include "platform/Instant.h"
#include "platform/LocationAuthorizationStatus.h"
#include "viewmodel/PartnerCloudState.h"

namespace duovella {

// Declarations are enough because these types appear here only behind references and smart
// pointers; code that calls into them must include their own headers.
class AppServices;
class CoupleProfileStore;
class CoupleSyncBackend;
class DeviceBatteryMonitor;
class HealthKitService;
struct Platform;
struct RoomSyncResult;

class DashboardViewModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(duovella::DashboardViewModel::FocusedPerson focusedPerson READ focusedPerson WRITE setFocusedPerson NOTIFY
                 focusedPersonChanged FINAL)
  Q_PROPERTY(duovella::VitalSnapshot mySnapshot READ mySnapshot NOTIFY mySnapshotChanged FINAL)
  Q_PROPERTY(duovella::PartnerCloudState partnerCloudState READ partnerCloudState NOTIFY partnerCloudStateChanged FINAL)
  Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged FINAL)
  Q_PROPERTY(bool isCloudWorking READ isCloudWorking NOTIFY isCloudWorkingChanged FINAL)
  // Absent texts read as a null QString.
  Q_PROPERTY(QString statusBannerMessage READ statusBannerMessageText NOTIFY statusBannerMessageChanged FINAL)
  Q_PROPERTY(QString cloudErrorMessage READ cloudErrorMessageText NOTIFY cloudErrorMessageChanged FINAL)
  Q_PROPERTY(QString hugToastText READ hugToastTextValue NOTIFY hugToastTextChanged FINAL)
  // The raw value of the gesture chosen last.
  Q_PROPERTY(QString selectedCareAction READ selectedCareActionRawValue NOTIFY selectedCareActionChanged FINAL)
  Q_PROPERTY(QString latestWristReceipt READ latestWristReceiptText NOTIFY latestWristReceiptChanged FINAL)
  Q_PROPERTY(duovella::LocationAuthorizationStatus locationAuthStatus READ locationAuthStatus NOTIFY
                 locationAuthStatusChanged FINAL)
  Q_PROPERTY(bool isDevDemoRoom READ isDevDemoRoom NOTIFY roomCodesChanged FINAL)
  Q_PROPERTY(QString waitingOrDraftCode READ waitingOrDraftCode NOTIFY roomCodesChanged FINAL)

 public:
  enum class FocusedPerson { partner, me };
  Q_ENUM(FocusedPerson)
  using PartnerCloudState = duovella::PartnerCloudState;

  // How a screen should animate the change that follows `animatedChangeBegan`.
  enum class ChangeCurve { spring, easeOut };
  Q_ENUM(ChangeCurve)

  static constexpr auto kDemoRoomCode = "NEVA99";
  // Polling intervals are whole seconds because startCloudPolling takes an int. The constants
  // below that are double carry fractions, and cutting them to int would lose them: 0.18 s would
  // become 0 rather than 180 ms.
  static constexpr int kConnectedPollSeconds = 8;
  static constexpr int kWaitingPollSeconds = 5;
  static constexpr double kPublishDebounceSeconds = 0.18;
  static constexpr double kToastSeconds = 2.8;
  static constexpr double kPokeNoteIntervalSeconds = 4;

  static QString rawValue(FocusedPerson person);
  static std::optional<FocusedPerson> focusedPersonFromRawValue(const QString& rawValue);

  // Without a backend, the REST client built from the backend settings (12 s / 20 s session).
  explicit DashboardViewModel(AppServices& services, std::shared_ptr<CoupleSyncBackend> syncBackend = nullptr,
                              QObject* parent = nullptr);
  // Declared here and defined elsewhere because the unique_ptr members point to types that are
  // incomplete in this header. Defaulting it inline would make their deleters fail to compile.
  ~DashboardViewModel() override;

  FocusedPerson focusedPerson() const { return focusedPerson_; }
  void setFocusedPerson(FocusedPerson person);
  // Returns a reference to the live member, not a copy. A coroutine that keeps it across a
  // co_await may see a newer snapshot afterwards, so take a copy when one consistent reading is
  // needed.
  const VitalSnapshot& mySnapshot() const { return mySnapshot_; }
  const PartnerCloudState& partnerCloudState() const { return partnerCloudState_; }
  bool isSyncing() const { return isSyncing_; }
  bool isCloudWorking() const { return isCloudWorking_; }
  // C++ callers get the optional, which keeps "no message" apart from an empty one; the properties
  // go through the private text readers instead.
  const std::optional<QString>& statusBannerMessage() const { return statusBannerMessage_; }
  const std::optional<QString>& cloudErrorMessage() const { return cloudErrorMessage_; }
  const std::optional<QString>& hugToastText() const { return hugToastText_; }
  QuickCareAction selectedCareAction() const { return selectedCareAction_; }
  const std::optional<QString>& latestWristReceipt() const { return latestWristReceipt_; }
  LocationAuthorizationStatus locationAuthStatus() const { return locationAuthStatus_; }

  // These accessors are const yet hand out mutable references, so a const view model still lets
  // its collaborators be changed. References to the owned objects end with the view model, and
  // dereferencing syncBackend_ requires the constructor to have replaced a null argument.
  CoupleProfileStore& profileStore() const { return *profileStore_; }
  HealthKitService& healthService() const { return healthService_; }
  DeviceBatteryMonitor& batteryMonitor() const { return *batteryMonitor_; }
  CoupleSyncBackend& syncBackend() const { return *syncBackend_; }

  // Pairing.
  bool isDevDemoRoom() const;
  QString waitingOrDraftCode() const;
  // The code is taken by value because a coroutine copies its parameters into its own frame. A
  // const reference could dangle once the task suspends and the caller's string is gone.
  QCoro::Task<bool> bindToRoom(QString code, bool silentToast, bool isJoiningPartnerCode);
  QCoro::Task<void> ensureWaitingRoomRegistered();
  QCoro::Task<void> refreshMyExclusiveCode();
  QCoro::Task<void> unpairAndDeleteCloudData();

  // Room sync.
  QCoro::Task<void> syncWithCloudNow(bool silent);

  // Health, profile and weather.
  QCoro::Task<void> connectAndRefreshHealthKit(bool silent);
  QCoro::Task<void> refreshCurrentMode();
  Q_INVOKABLE void updateProfile(const QString& nickname, const QString& avatarEmoji);
  QCoro::Task<void> refreshDualCityWeather(bool silent, bool allowLocationPrompt);

  // Care gestures and pokes.
  void sendQuickCare(QuickCareAction action);
  // The enum is written with its full scope because Qt's meta-object system matches parameter
  // types by their spelled name.
  Q_INVOKABLE void pokeMascot(duovella::DashboardViewModel::FocusedPerson person);

 Q_SIGNALS:
  void focusedPersonChanged();
  void mySnapshotChanged();
  void partnerCloudStateChanged();
  void isSyncingChanged();
  void isCloudWorkingChanged();
  void statusBannerMessageChanged();
  void cloudErrorMessageChanged();
  void hugToastTextChanged();
  void selectedCareActionChanged();
  void latestWristReceiptChanged();
  void locationAuthStatusChanged();
  // Serves both isDevDemoRoom and waitingOrDraftCode. Neither has a field in this class, so
  // whatever changes the codes behind them has to emit this, or bindings keep the old value.
  void roomCodesChanged();
  // Animations belong to the screens: the property changes made between these two signals are
  // the ones to animate with the given curve (a spring's response and damping, or an ease-out).
  void animatedChangeBegan(duovella::DashboardViewModel::ChangeCurve curve, double durationSeconds,
                           double dampingFraction);
  void animatedChangeEnded();

 private:
  class AnimatedChange;
  struct PollingLoop;

  QString statusBannerMessageText() const { return statusBannerMessage_.value_or(QString()); }
  QString cloudErrorMessageText() const { return cloudErrorMessage_.value_or(QString()); }
  QString hugToastTextValue() const { return hugToastText_.value_or(QString()); }
  QString selectedCareActionRawValue() const { return selectedCareAction_.rawValue(); }
  QString latestWristReceiptText() const { return latestWristReceipt_.value_or(QString()); }

  // T is deduced from both the member and the value, so the two types must match exactly: a plain
  // QString for an optional<QString> member does not compile.
  template <typename T, typename Signal>
  void assign(T& member, const T& value, Signal changed);
  void setMySnapshot(const VitalSnapshot& snapshot);
  void setPartnerCloudState(const PartnerCloudState& state);
  void setIsSyncing(bool value);
  void setIsCloudWorking(bool value);
  void setStatusBannerMessage(const std::optional<QString>& text);
  void setCloudErrorMessage(const std::optional<QString>& text);
  void setHugToastText(const std::optional<QString>& text);
  void setSelectedCareAction(QuickCareAction action);
  void setLatestWristReceipt(const std::optional<QString>& text);
  void setLocationAuthStatus(LocationAuthorizationStatus status);
  void setPairedRoomCode(const std::optional<QString>& code);

  // The stored room code when it names a real room (present, not empty, not the demo room).
  std::optional<QString> realRoomCode() const;
  bool isPairedToRealRoom() const;
  Instant now() const;

  void restorePairing();
  void observeLiveBatteryAndAppForeground();
  void observeWristQuickCareReplies();
  void handleBatteryChange();
  void handleDidBecomeActive();
  void handleWristReply(const QString& receipt);

  void startCloudPolling(int intervalSeconds);
  void stopCloudPolling();
  // Static, with a QPointer instead of this, because the coroutine can still be suspended when the
  // view model is destroyed. The QPointer then turns null, so it has to be checked again after
  // each suspension before use.
  static QCoro::Task<void> runPollingLoop(QPointer<DashboardViewModel> self, std::shared_ptr<PollingLoop> loop);
  // A sync made by `poll` drops its answer once that poll has been cancelled.
  QCoro::Task<void> syncWithCloudNow(bool silent, std::shared_ptr<const PollingLoop> poll);
  void applyRoomSyncResult(const RoomSyncResult& result, const QString& roomCode);
  // Both arguments are copies, so they stay as they were at the call even if the state or pairing
  // changes while the fetch is waiting.
  QCoro::Task<void> fetchPartnerWeather(CityWeatherSnapshot weather, QString roomCode);
  void publishToWidgetsAndWatch();
  void saveBundleNow();
  void showToast(const QString& text);

  // Runs `task` once the caller has returned, on the next turn of the event loop.
  void startOnNextTurn(std::function<QCoro::Task<void>(DashboardViewModel&)> task);
  QCoro::Task<void> activationRefresh();
  QCoro::Task<void> sendCareNote(QString roomCode, QString note, bool reportFailure);
  QCoro::Task<void> playDelayedPokeHaptic();
  bool hasCompletedInitialSetup() const;

  // Borrowed, so both must outlive this object. Members are initialised in declaration order
  // whatever the constructor's list says, so services_ is ready before platform_ and everything
  // below.
  AppServices& services_;
  Platform& platform_;

  FocusedPerson focusedPerson_ = FocusedPerson::partner;
  VitalSnapshot mySnapshot_;
  PartnerCloudState partnerCloudState_;
  bool isSyncing_ = false;
  bool isCloudWorking_ = false;
  std::optional<QString> statusBannerMessage_;
  std::optional<QString> cloudErrorMessage_;
  std::optional<QString> hugToastText_;
  // Starts at hug, so the property has a value before any gesture has been chosen.
  QuickCareAction selectedCareAction_ = QuickCareAction::hug;
  std::optional<QString> latestWristReceipt_;
  // Unlike its neighbours it has no initializer here, so the constructor must supply the first
  // value.
  LocationAuthorizationStatus locationAuthStatus_;

  // Destruction runs upwards from the last member: the debounce object and the polling handle go
  // before the backend, battery monitor and profile store.
  std::unique_ptr<CoupleProfileStore> profileStore_;
  HealthKitService& healthService_;
  std::unique_ptr<DeviceBatteryMonitor> batteryMonitor_;
  std::shared_ptr<CoupleSyncBackend> syncBackend_;
  // Shared with the running coroutine, which holds its own pointer. Resetting this one therefore
  // does not stop the loop; it has to be cancelled through the shared object.
  std::shared_ptr<PollingLoop> pollingTask_;
  // Deleting a QObject also removes its connections and timers, so resetting this pointer discards
  // whatever was still scheduled on it.
  std::unique_ptr<QObject> publishDebounceTask_;
  Instant lastCloudPokeAt_;
  QString lastPartnerWeatherFetchKey_;
  Instant lastPartnerWeatherFetchAt_;
  bool batteryChangePending_ = false;
};

}  // namespace duovella
