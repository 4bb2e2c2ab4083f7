/*
 * Checks the text that sync errors show to the user and how failures compare. The same wording
 * must come out of the bare CoupleSyncError, the SyncFailure built from it and a failed
 * Result<void>, so a wrapper must neither add to nor replace it.
 */
#include <gtest/gtest.h>

#include "sync/Result.h"

namespace duovella {
namespace {

TEST(CoupleSyncError, DescribesEachCaseForTheUser) {
  const std::pair<CoupleSyncError, QString> cases[] = {
      {CoupleSyncError::serverMessage(QStringLiteral("这个配对码的房间已满（限 2 人）")),
       QStringLiteral("这个配对码的房间已满（限 2 人）")},
      {CoupleSyncError::networkFailure(QStringLiteral("请求超时。")), QStringLiteral("云端连接暂时波动：请求超时。")},
      {CoupleSyncError::invalidRoomCode(), QStringLiteral("请输入 4~12 位有效的配对码（字母或数字）")},
      {CoupleSyncError::schemaNotInitialized(),
       QStringLiteral("云端数据表尚未初始化：请先打开 Supabase 后台「SQL Editor」，粘贴运行项目目录下的 "
                      "supabase_setup.sql 脚本")},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(error.errorDescription(), text);
    EXPECT_EQ(error.localizedDescription(), text);
    EXPECT_EQ(SyncFailure(error).localizedDescription(), text);
    EXPECT_EQ(Result<void>(error).errorDescription(), text);
  }
}

TEST(SyncFailure, KeepsDecodingAndSerialisationApartFromBackendErrors) {
  const SyncFailure decoding = SyncFailure::decoding();
  const SyncFailure serialization = SyncFailure::serialization();
  EXPECT_EQ(decoding.kind(), SyncFailure::Kind::decoding);
  // Neither of these two wraps a CoupleSyncError, so code that asks for one has to cope with an
  // empty optional.
  EXPECT_FALSE(decoding.coupleSyncError());
  EXPECT_FALSE(serialization.coupleSyncError());
  EXPECT_FALSE(decoding.localizedDescription().isEmpty());
  EXPECT_NE(decoding.localizedDescription(), serialization.localizedDescription());
  EXPECT_FALSE(decoding == serialization);
  // Equality takes in the message as well, not just the kind of error.
  EXPECT_FALSE(SyncFailure(CoupleSyncError::serverMessage("a")) == SyncFailure(CoupleSyncError::serverMessage("b")));
}

}  // namespace
}  // namespace duovella
