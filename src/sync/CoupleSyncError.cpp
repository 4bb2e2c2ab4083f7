/*
 * Turns a failure kind into the user's text: a server message is shown unchanged, a network
 * failure gets a prefix, and the other two use fixed texts.
 */
#include "sync/CoupleSyncError.h"

namespace duovella {

QString CoupleSyncError::errorDescription() const {
  switch (kind_) {
    case Kind::serverMessage:
      return message_;
    case Kind::networkFailure:
      return QStringLiteral("云端连接暂时波动：") + message_;
    case Kind::invalidRoomCode:
      return QStringLiteral("请输入 4~12 位有效的配对码（字母或数字）");
    case Kind::schemaNotInitialized:
      break;
  }
  return QStringLiteral(
      "云端数据表尚未初始化：请先打开 Supabase 后台「SQL Editor」，粘贴运行项目目录下的 supabase_setup.sql 脚本");
}

}  // namespace duovella
