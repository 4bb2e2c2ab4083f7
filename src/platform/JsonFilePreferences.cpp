/*
 * Holds typed values in memory and mirrors them to a JSON file. The constructor loads them once;
 * after that getters read memory alone, while setters pass through put() and changed(), which
 * either saves at once or queues a single flush(). save() replaces the whole file through a
 * temporary one and skips bytes known to be on disk already. If a damaged file can be neither
 * parsed nor moved aside, readOnly_ blocks every later write.
 */
#include "platform/JsonFilePreferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

namespace duovella {

namespace {
// These names go into the file as each entry's type, so changing one hides the values already
// stored under it from their getter.
const QString kString = QStringLiteral("string");
const QString kBool = QStringLiteral("bool");
const QString kDouble = QStringLiteral("double");
const QString kInteger = QStringLiteral("integer");
const QString kData = QStringLiteral("data");

// Doubles and 64-bit integers are stored as text so that every value (NaN, 2^63-1) survives exactly.
QString doubleText(double value) {
  // parseDouble() must recognise exactly these three spellings.
  if (std::isnan(value)) return QStringLiteral("nan");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  // Seventeen significant digits bring any finite double back unchanged; 0.1 is written as
  // 0.10000000000000001.
  return QString::number(value, 'g', 17);
}

std::optional<double> parseDouble(const QString& text) {
  if (text == QLatin1String("nan")) return std::nan("");
  if (text == QLatin1String("inf")) return INFINITY;
  if (text == QLatin1String("-inf")) return -INFINITY;
  bool ok = false;
  const double value = text.toDouble(&ok);
  // Text that is not a number gives no value instead of 0, so a caller can tell it from a stored
  // zero.
  return ok ? std::optional<double>(value) : std::nullopt;
}
}  // namespace

JsonFilePreferences::JsonFilePreferences(QString path, WriteBytes writeBytes)
    : path_(std::move(path)), writeBytes_(std::move(writeBytes)), saveContext_(std::make_unique<QObject>()) {
  removeUnfinishedSaves();
  load();
}

// Without coalescing nothing is ever pending here, so an earlier failed write is not tried again
// at this point.
JsonFilePreferences::~JsonFilePreferences() { flush(); }

void JsonFilePreferences::setCoalescing(bool on) {
  coalescing_ = on;
  // Switching off writes pending changes now; the flush() still queued then finds nothing pending
  // and returns.
  if (!on) flush();
}

void JsonFilePreferences::flush() {
  if (!savePending_) return;
  // Cleared whether or not the save succeeds; after a failure it takes another change to write
  // again.
  savePending_ = false;
  save();
}

void JsonFilePreferences::changed() {
  if (!coalescing_) {
    save();
    return;
  }
  // One queued flush() covers the whole turn: ten setters in a row lead to one write of the final
  // values.
  if (savePending_) return;
  savePending_ = true;
  QMetaObject::invokeMethod(
      saveContext_.get(), [this] { flush(); }, Qt::QueuedConnection);
}

QString JsonFilePreferences::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

void JsonFilePreferences::removeUnfinishedSaves() const {
  // A save killed before its rename leaves its temporary file, named after the file plus six
  // letters or digits. Only one copy of the app runs per profile, so none of them is in use now.
  const QFileInfo info(path_);
  // For preferences.json this matches preferences.json.aB3x9Z but not
  // preferences.json.corrupt-1700000000000, so files that load() set aside are kept. Escaping
  // makes the dot in the file name literal.
  const QRegularExpression leftover(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                    QStringLiteral("\\.[A-Za-z0-9]{6}$"));
  const QDir folder = info.absoluteDir();
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (leftover.match(name).hasMatch()) QFile::remove(folder.filePath(name));
}

void JsonFilePreferences::load() {
  QFile file(path_);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  file.close();
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject() ||
      !document.object().value(QStringLiteral("values")).isObject()) {
    // Keep the unreadable file for inspection instead of overwriting it at the next change.
    const QString stem = path_ + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    bool moved = false;
    // QFile::rename() does not replace an existing file, so a taken name is followed by the same
    // name with -1, -2 and so on up to -99.
    for (int attempt = 0; attempt < 100 && !moved; ++attempt)
      moved = QFile::rename(path_, attempt == 0 ? stem : stem + QLatin1Char('-') + QString::number(attempt));
    // A file that cannot be moved aside must not be overwritten either.
    readOnly_ = !moved;
    return;
  }
  const QJsonObject values = document.object().value(QStringLiteral("values")).toObject();
  for (auto it = values.begin(); it != values.end(); ++it) {
    const QJsonObject entry = it.value().toObject();
    const QString type = entry.value(QStringLiteral("type")).toString();
    // A malformed entry is dropped on its own and the rest still load. An entry with an unknown
    // type name is kept and written back, though no getter returns it.
    if (type.isEmpty() || !entry.contains(QStringLiteral("value"))) continue;
    values_.insert(it.key(), Value{type, entry.value(QStringLiteral("value"))});
  }
  // A file as this store writes it needs no rewrite until a value changes.
  if (this->document() == bytes) savedBytes_ = bytes;
}

// QJsonObject orders its keys, so equal values give equal bytes whatever the order of the hash.
// The comparisons in load() and save() depend on this.
QByteArray JsonFilePreferences::document() const {
  QJsonObject values;
  for (auto it = values_.cbegin(); it != values_.cend(); ++it)
    values.insert(it.key(), QJsonObject{{QStringLiteral("type"), it->type}, {QStringLiteral("value"), it->value}});
  const QJsonObject root{{QStringLiteral("version"), 1}, {QStringLiteral("values"), values}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void JsonFilePreferences::save() {
  if (readOnly_) {
    lastWriteOk_ = false;
    return;
  }
  const QByteArray bytes = document();
  // Setting a value to what it already was costs no disk write. Null savedBytes_ means the file is
  // not known to match any document, so the write goes ahead.
  if (lastWriteOk_ && !savedBytes_.isNull() && bytes == savedBytes_) return;
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  bool written = file.open(QIODevice::WriteOnly);
  if (written) {
    const qint64 count = writeBytes_ ? writeBytes_(file, bytes) : file.write(bytes);
    // A short count (a full disk) or a failed flush means the new file is incomplete.
    written = count == bytes.size() && file.flush();
  }
  if (!written) {
    // The good file stays in place; the temporary one goes with `file`.
    file.cancelWriting();
    // savedBytes_ still describes the file, but this flag makes the next save() write even when
    // the bytes match it.
    lastWriteOk_ = false;
    return;
  }
  // Only commit() renames the temporary file over the real one, and that can fail too; the saved
  // bytes are then forgotten.
  lastWriteOk_ = file.commit();
  savedBytes_ = lastWriteOk_ ? bytes : QByteArray();
}

// A value stored under another type counts as absent and is not converted: number() finds nothing
// for a key set by setInteger(), although both are kept as text.
std::optional<QJsonValue> JsonFilePreferences::typed(const QString& key, const QString& type) const {
  const auto it = values_.constFind(key);
  if (it == values_.cend() || it->type != type) return std::nullopt;
  return it->value;
}

void JsonFilePreferences::put(const QString& key, const QString& type, QJsonValue value) {
  // Replaces the type along with the value, so a key has one type at a time.
  values_.insert(key, Value{type, std::move(value)});
  changed();
}

std::optional<QString> JsonFilePreferences::string(const QString& key) const {
  const auto value = typed(key, kString);
  // The type name in a loaded file does not prove the form of the value beside it, so each getter
  // checks that as well.
  if (!value || !value->isString()) return std::nullopt;
  return value->toString();
}

std::optional<bool> JsonFilePreferences::boolean(const QString& key) const {
  const auto value = typed(key, kBool);
  if (!value || !value->isBool()) return std::nullopt;
  return value->toBool();
}

std::optional<double> JsonFilePreferences::number(const QString& key) const {
  const auto value = typed(key, kDouble);
  if (!value || !value->isString()) return std::nullopt;
  return parseDouble(value->toString());
}

std::optional<qint64> JsonFilePreferences::integer(const QString& key) const {
  const auto value = typed(key, kInteger);
  if (!value || !value->isString()) return std::nullopt;
  bool ok = false;
  // Text outside the 64-bit range clears `ok`: 9223372036854775808, one above the maximum, yields
  // no value instead of a wrong one.
  const qint64 parsed = value->toString().toLongLong(&ok);
  return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

std::optional<QByteArray> JsonFilePreferences::data(const QString& key) const {
  const auto value = typed(key, kData);
  if (!value || !value->isString()) return std::nullopt;
  // One invalid character rejects the whole value, so a caller does not receive partly decoded
  // bytes.
  const auto decoded =
      QByteArray::fromBase64Encoding(value->toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return *decoded;
}

bool JsonFilePreferences::contains(const QString& key) const { return values_.contains(key); }

void JsonFilePreferences::setString(const QString& key, const QString& value) { put(key, kString, value); }
void JsonFilePreferences::setBoolean(const QString& key, bool value) { put(key, kBool, value); }
void JsonFilePreferences::setNumber(const QString& key, double value) { put(key, kDouble, doubleText(value)); }
void JsonFilePreferences::setInteger(const QString& key, qint64 value) { put(key, kInteger, QString::number(value)); }
// Base64 lets arbitrary bytes, including zeros and invalid UTF-8, pass through a JSON string.
void JsonFilePreferences::setData(const QString& key, const QByteArray& value) {
  put(key, kData, QString::fromLatin1(value.toBase64()));
}

void JsonFilePreferences::remove(const QString& key) {
  // Removing an absent key changes nothing and so triggers no save.
  if (values_.remove(key) > 0) changed();
}

}  // namespace duovella
