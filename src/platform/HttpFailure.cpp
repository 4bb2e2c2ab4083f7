/*
 * Turns the kind of a failed transfer into a fixed Chinese sentence for the user; the transport's
 * detail text plays no part in it.
 */
#include "platform/HttpFailure.h"

namespace duovella {

QString HttpFailure::localizedDescription() const {
  switch (kind_) {
    case Kind::timedOut:
      return QStringLiteral("请求超时。");
    case Kind::cannotConnect:
      return QStringLiteral("未能连接到服务器。");
    case Kind::hostNotFound:
      return QStringLiteral("未能找到使用指定主机名的服务器。");
    case Kind::notConnected:
      return QStringLiteral("似乎已断开与互联网的连接。");
    case Kind::connectionLost:
      return QStringLiteral("网络连接已中断。");
    case Kind::secureConnectionFailed:
      return QStringLiteral("发生了 SSL 错误，无法建立与该服务器的安全连接。");
    case Kind::cancelled:
      return QStringLiteral("已取消");
    case Kind::responseTooLarge:
      return QStringLiteral("资源超过了最大大小。");
    case Kind::badServerResponse:
      return QStringLiteral("服务器响应无效。");
    case Kind::unsupportedUrl:
      return QStringLiteral("不支持的 URL。");
    case Kind::other:
      break;
  }
  // Reached for the kind other. The switch has no default label, so compilers can warn when a
  // newly added kind has no case.
  return QStringLiteral("发生了未知错误。");
}

}  // namespace duovella
