#pragma once
// The settings sheet's view of the profile store and the pairing (with change signals), and its
// rules: the profile commit that writes only what changed, the prefill, the paired-room row.

#include <QtQml/qqmlregistration.h>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "viewmodel/PartnerCloudState.h"

namespace duovella {

class CoupleProfileStore;
class DashboardViewModel;

class SettingsSheetPresenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
  Q_PROPERTY(QString nickname READ nickname NOTIFY nicknameChanged)
  Q_PROPERTY(QString avatarEmoji READ avatarEmoji NOTIFY avatarEmojiChanged)
  // Empty while no room code is stored.
  Q_PROPERTY(QString pairedRoomCode READ pairedRoomCode NOTIFY pairedRoomCodeChanged)
  Q_PROPERTY(bool preferLiveHealthKit READ preferLiveHealthKit NOTIFY preferLiveHealthKitChanged)
  Q_PROPERTY(QString connectButtonTitle READ connectButtonTitle NOTIFY preferLiveHealthKitChanged)
  Q_PROPERTY(bool showsPairedRoomRow READ showsPairedRoomRow NOTIFY pairedRoomRowChanged)
  Q_PROPERTY(QString pairedRoomText READ pairedRoomText NOTIFY pairedRoomRowChanged)
  // Raw values in picker order.
  Q_PROPERTY(QStringList styles READ styles CONSTANT)
  Q_PROPERTY(QStringList appearanceModes READ appearanceModes CONSTANT)

 public:
  static inline const QString kDefaultNickname = QStringLiteral("我");

  explicit SettingsSheetPresenter(QObject* parent = nullptr);

  DashboardViewModel* viewModel() const { return viewModel_; }
  void setViewModel(DashboardViewModel* viewModel);

  QString nickname() const;
  QString avatarEmoji() const;
  QString pairedRoomCode() const;
  bool preferLiveHealthKit() const;
  QString connectButtonTitle() const { return connectButtonTitle(preferLiveHealthKit()); }
  bool showsPairedRoomRow() const;
  QString pairedRoomText() const;
  static QStringList styles();
  static QStringList appearanceModes();

  // The rules, pure.
  // Blanks and line breaks cut at both ends; nothing left gives the default name.
  static QString cleanedNickname(const QString& input);
  // Whether the typed name or the highlighted style differs from what is stored (names compared
  // under canonical equivalence, the stored avatar read leniently).
  static bool profileNeedsCommit(const QString& nicknameInput, const QString& selectedStyle,
                                 const QString& storedNickname, const QString& storedAvatar);
  // The default name opens an empty field, so the placeholder shows.
  static QString prefillNickname(const QString& storedNickname);
  static QString prefillStyle(const QString& storedAvatar);
  static bool showsPairedRoomRow(const PartnerCloudState& state, const std::optional<QString>& storedRoomCode);
  static QString connectButtonTitle(bool preferLiveHealthKit);
  Q_INVOKABLE QString prefilledNickname() const;
  Q_INVOKABLE QString prefilledStyle() const;
  // Writes name and style through the view model only when something changed; true when it wrote.
  Q_INVOKABLE bool commitProfileChangesIfNeeded(const QString& nicknameInput, const QString& selectedStyle);

 Q_SIGNALS:
  void viewModelChanged();
  void nicknameChanged();
  void avatarEmojiChanged();
  void pairedRoomCodeChanged();
  void preferLiveHealthKitChanged();
  void pairedRoomRowChanged();

 private:
  CoupleProfileStore* store() const;
  void disconnectAll();

  QPointer<DashboardViewModel> viewModel_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace duovella
