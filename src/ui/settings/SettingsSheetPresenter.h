#pragma once
// The settings sheet's view of the profile store and the pairing (with change signals), the style
// it highlights, and its rules and actions: the profile commit that writes only what changed,
// the prefill, the paired-room row, and the unpair after which the sheet leaves.

#include <QtQml/qqmlregistration.h>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/kit/MascotStyles.h"
#include "ui/shell/ViewModelActions.h"
#include "viewmodel/PartnerCloudState.h"

namespace duovella {

class CoupleProfileStore;
class DashboardViewModel;

class SettingsSheetPresenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged FINAL)
  Q_PROPERTY(duovella::ViewModelActions* actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
  Q_PROPERTY(QString nickname READ nickname NOTIFY nicknameChanged FINAL)
  Q_PROPERTY(QString avatarEmoji READ avatarEmoji NOTIFY avatarEmojiChanged FINAL)
  // Empty while no room code is stored.
  Q_PROPERTY(QString pairedRoomCode READ pairedRoomCode NOTIFY pairedRoomCodeChanged FINAL)
  Q_PROPERTY(bool preferLiveHealthKit READ preferLiveHealthKit NOTIFY preferLiveHealthKitChanged FINAL)
  Q_PROPERTY(QString connectButtonTitle READ connectButtonTitle NOTIFY preferLiveHealthKitChanged FINAL)
  Q_PROPERTY(bool showsPairedRoomRow READ showsPairedRoomRow NOTIFY pairedRoomRowChanged FINAL)
  Q_PROPERTY(QString pairedRoomText READ pairedRoomText NOTIFY pairedRoomRowChanged FINAL)
  // The style highlighted in the grid; it drives the sheet's tints.
  Q_PROPERTY(duovella::MascotStyles::Style selectedStyle READ selectedStyle WRITE setSelectedStyle NOTIFY
                 selectedStyleChanged FINAL)
  // Raw values in the buttons' order.
  Q_PROPERTY(QStringList appearanceModes READ appearanceModes CONSTANT FINAL)

 public:
  explicit SettingsSheetPresenter(QObject* parent = nullptr);

  DashboardViewModel* viewModel() const { return viewModel_; }
  void setViewModel(DashboardViewModel* viewModel);
  ViewModelActions* actions() const { return actions_; }
  void setActions(ViewModelActions* actions);
  MascotStyles::Style selectedStyle() const { return selectedStyle_; }
  void setSelectedStyle(MascotStyles::Style style);

  QString nickname() const;
  QString avatarEmoji() const;
  QString pairedRoomCode() const;
  bool preferLiveHealthKit() const;
  QString connectButtonTitle() const { return connectButtonTitle(preferLiveHealthKit()); }
  bool showsPairedRoomRow() const;
  QString pairedRoomText() const;
  static QStringList appearanceModes();

  // The rules, pure.
  // Whether the typed name (saved trimmed, the default name when blank) or the highlighted style
  // differs from what is stored (names compared under canonical equivalence, the stored avatar
  // read leniently).
  static bool profileNeedsCommit(const QString& nicknameInput, MascotStyles::Style selectedStyle,
                                 const QString& storedNickname, const QString& storedAvatar);
  static bool showsPairedRoomRow(const PartnerCloudState& state, const std::optional<QString>& storedRoomCode);
  static QString connectButtonTitle(bool preferLiveHealthKit);
  QString prefilledNickname() const;
  MascotStyles::Style prefilledStyle() const;
  // Highlights the stored style and returns what the nickname field opens with.
  Q_INVOKABLE QString prefill();
  // Writes name and style through the view model only when something changed; true when it wrote.
  Q_INVOKABLE bool commitProfileChangesIfNeeded(const QString& nicknameInput,
                                                duovella::MascotStyles::Style selectedStyle);
  // The confirmed unpair: leaves the room and deletes the own row; `unpairFinished` follows once
  // it has returned, whatever its outcome.
  Q_INVOKABLE void unpair();

 Q_SIGNALS:
  void viewModelChanged();
  void actionsChanged();
  void selectedStyleChanged();
  void unpairFinished();
  void nicknameChanged();
  void avatarEmojiChanged();
  void pairedRoomCodeChanged();
  void preferLiveHealthKitChanged();
  void pairedRoomRowChanged();

 private:
  CoupleProfileStore* store() const;
  void disconnectAll();

  QPointer<DashboardViewModel> viewModel_;
  QPointer<ViewModelActions> actions_;
  MascotStyles::Style selectedStyle_ = MascotStyles::Cloud;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace duovella
