/*
 * Turns a coordinate into place names by asking a web service, with a cache and a queue in front
 * of it. A call checks its input, looks in the cache under the rounded coordinate and language,
 * waits for a time slot, sends the request and decodes the answer. An absent result means the
 * lookup failed and is not cached, while an empty list means the service named no place. The
 * coroutine can outlive the object, so it tests a shared flag after each suspension before
 * touching members.
 */
#include "platform/OsmReverseGeocoder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <cmath>

#include "BuildSettings.h"
#include "platform/Clock.h"
#include "platform/HttpSession.h"
#include "platform/HttpSessionFactory.h"

namespace duovella {

namespace {

const QByteArray kUserAgent = "Duovella/0.1 (couple vital-sharing app; desktop)";

// Takes the first key holding non-blank text, so the order of the keys is the order of preference:
// a blank "city" beside a "town" of "Husum" gives "Husum". The text comes back untrimmed.
std::optional<QString> textField(const QJsonObject& address, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    const QJsonValue value = address.value(QLatin1String(key));
    if (!value.isString()) continue;
    const QString text = value.toString();
    if (!text.trimmed().isEmpty()) return text;
  }
  return std::nullopt;
}

// "zh_CN" -> "zh-CN"; anything but letters, digits and separators is dropped.
QString languageTag(const QString& localeIdentifier) {
  QString tag;
  for (const QChar c : localeIdentifier) {
    if (c == u'_' || c == u'-')
      tag += u'-';
    else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
      tag += c;
  }
  return tag;
}

}  // namespace

OsmReverseGeocoder::OsmReverseGeocoder(HttpSessionFactory& http, Clock& clock, QString baseUrl)
    : baseUrl_(baseUrl.isEmpty() ? QStringLiteral(DUOVELLA_GEOCODER_URL) : std::move(baseUrl)),
      clock_(clock),
      session_(http.create(HttpSessionConfiguration{.idleTimeout = 10, .resourceTimeout = 20})),
      alive_(std::make_shared<bool>(true)) {}

// Suspended lookups hold their own reference to the flag, so it stays readable after this object
// is gone.
OsmReverseGeocoder::~OsmReverseGeocoder() { *alive_ = false; }

QCoro::Task<std::optional<QList<Placemark>>> OsmReverseGeocoder::reverseGeocode(double latitude, double longitude,
                                                                                QString localeIdentifier) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180)
    co_return std::nullopt;
  const double roundedLatitude = std::round(latitude * 100) / 100;
  const double roundedLongitude = std::round(longitude * 100) / 100;
  const QString language = languageTag(localeIdentifier);
  // 52.5163, 13.3777 with "de_DE" gives "5252,1338,de-DE", and the request asks for 52.52 and
  // 13.38. Whole hundredths also give a tiny negative value the same key as zero.
  const QString key = QStringLiteral("%1,%2,%3")
                          .arg(qint64(std::llround(latitude * 100)))
                          .arg(qint64(std::llround(longitude * 100)))
                          .arg(language);
  if (auto it = cache_.constFind(key); it != cache_.constEnd()) co_return *it;

  QUrl url(baseUrl_);
  if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
    co_return std::nullopt;
  // A base path of "/geo/" is cut to "/geo" and becomes "/geo/reverse", without a double slash.
  QString path = url.path();
  while (path.endsWith(u'/')) path.chop(1);
  url.setPath(path + QStringLiteral("/reverse"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
  query.addQueryItem(QStringLiteral("lat"), QString::asprintf("%.2f", roundedLatitude));
  query.addQueryItem(QStringLiteral("lon"), QString::asprintf("%.2f", roundedLongitude));
  if (!language.isEmpty()) query.addQueryItem(QStringLiteral("accept-language"), language);
  url.setQuery(query);

  // Wait for this request's slot: one a second across every caller. A wall clock set back
  // (slot far ahead of what the queue explains) starts over instead of stalling.
  const auto alive = alive_;
  // Starting from an idle queue, calls at 100.0, 100.2 and 100.3 wait 0, 0.8 and 1.7 seconds and
  // move nextSlot_ to 101, 102 and 103. The slot is reserved before the sleep, so a later caller
  // queues behind it.
  const double now = clock_.now().referenceSeconds();
  double wait = nextSlot_ - now;
  if (wait < 0 || wait > (waiting_ + 1) * kRequestSpacingSeconds) wait = 0;
  nextSlot_ = now + wait + kRequestSpacingSeconds;
  if (wait > 0) {
    ++waiting_;
    co_await clock_.sleep(wait);
    // The flag is tested first because waiting_ belongs to an object that may be gone.
    if (!*alive) co_return std::nullopt;
    --waiting_;
    // A caller ahead in the queue may have fetched this very place.
    if (auto it = cache_.constFind(key); it != cache_.constEnd()) co_return *it;
  }

  HttpRequest request;
  request.url = url;
  request.headers = {{"User-Agent", kUserAgent}, {"Accept", "application/json"}};
  request.maxResponseBytes = kMaxResponseBytes;
  const HttpResult result = co_await session_->send(std::move(request));
  if (!*alive) co_return std::nullopt;
  if (result.isFailure()) co_return std::nullopt;
  const HttpResponse& response = result.response();
  if (response.status < 200 || response.status > 299) co_return std::nullopt;
  std::optional<QList<Placemark>> placemarks = decode(response.body);
  if (!placemarks) co_return std::nullopt;

  // Two lookups of one place can both reach this point; the check keeps the key in cacheOrder_
  // once. At 256 answers the key stored first goes, however recently it was read.
  if (!cache_.contains(key)) {
    if (cacheOrder_.size() >= kMaxCachedAnswers) cache_.remove(cacheOrder_.takeFirst());
    cacheOrder_.append(key);
  }
  cache_.insert(key, *placemarks);
  co_return placemarks;
}

// An unreadable body, or an address that is not an object, gives an absent result; an "error"
// member or a missing address gives an empty list. Otherwise there is one placemark, whose fields
// may all be absent.
std::optional<QList<Placemark>> OsmReverseGeocoder::decode(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject root = document.object();
  // The service's own "nothing here" answer.
  if (root.contains(QLatin1String("error"))) return QList<Placemark>{};
  const QJsonValue addressValue = root.value(QLatin1String("address"));
  if (addressValue.isUndefined() || addressValue.isNull()) return QList<Placemark>{};
  if (!addressValue.isObject()) return std::nullopt;
  const QJsonObject address = addressValue.toObject();
  Placemark placemark;
  placemark.locality = textField(address, {"city", "town", "village", "municipality"});
  placemark.subAdministrativeArea = textField(address, {"county", "state_district"});
  placemark.administrativeArea = textField(address, {"state"});
  return QList<Placemark>{placemark};
}

}  // namespace duovella
