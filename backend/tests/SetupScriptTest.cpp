// The setup script: safe to run again, and it leaves the table reachable only through the three procedures.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <span>
#include <sstream>
#include <utility>

#include "BackendEnvironment.h"
#include "RoomFixtures.h"
#include "RpcClient.h"
#include "TestDatabase.h"

namespace duovella::testing {
namespace {

// Checks the setup SQL by running it and by asking the PostgreSQL catalogs what it left behind.
// One test runs it again over a live row, one runs it in a new database whose default privileges
// are wide open, and one reads the grants of the running backend. The names listed here are passed
// to the catalog queries as parameters, so they must follow the SQL: a signature that matches no
// function makes the query fail instead of answering false.
const char* const kProcedures[] = {
    "public.sync_couple_member(text, text, text, text, bigint, double precision, double precision, double precision, "
    "double precision, double precision, bigint, boolean, bigint, bigint, bigint, bigint)",
    "public.send_couple_hug(text, text, text)",
    "public.delete_couple_member(text, text)",
};

// What only the procedures use.
const char* const kInternalFunctions[] = {
    "public.couple_check_member_key(text, text)", "public.couple_member_alias(text, text)",
    "public.couple_room_rows(text, text)",        "public.couple_client_key()",
    "public.couple_count_room_entry()",
};
const char* const kTables[] = {"public.couple_members", "public.couple_room_entries"};

// `role` can touch no table and run none of what only the procedures use.
void expectShutOut(TestDatabase& database, const char* role) {
  // Given a list, has_table_privilege answers true if the role holds any one of the privileges, so
  // a single false rules out all seven. The cast to text yields true or false in full.
  for (const char* table : kTables) {
    EXPECT_EQ(database.scalar("select has_table_privilege($1, $2, "
                              "'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER')::text",
                              {role, table}),
              "false")
        << role << " " << table;
  }
  for (const char* internal : kInternalFunctions) {
    EXPECT_EQ(database.scalar("select has_function_privilege($1, $2, 'EXECUTE')::text", {role, internal}), "false")
        << role << " " << internal;
  }
}

std::string setupScript() {
  // A file that cannot be opened yields an empty string, not an error.
  std::ifstream file(DUOVELLA_SETUP_SQL);
  std::stringstream script;
  script << file.rdbuf();
  return script.str();
}

TEST(SetupScriptTest, RunningItAgainKeepsTheRows) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  const std::string room = uniqueRoomCode();
  ASSERT_EQ(client.call("sync_couple_member", memberBody(room, "kept")).status, 200);
  ASSERT_EQ(client.call("send_couple_hug", {{"p_room_code", room}, {"p_device_id", "kept"}, {"p_note", "留着"}}).status,
            200);
  TestDatabase database(backend.databaseUrl);
  ASSERT_TRUE(database.ok());
  // The whole row is kept as JSON text, so a change in any column shows up in the comparison after
  // the script has run.
  const std::string before =
      database.scalar("select row_to_json(m)::text from public.couple_members m where room_code = $1", {room});

  // Keeps the notices that a repeated setup can raise out of the test output.
  database.exec("set client_min_messages = warning");
  const std::string script = setupScript();
  ASSERT_FALSE(script.empty()) << DUOVELLA_SETUP_SQL;
  ASSERT_TRUE(database.runScript(script)) << database.lastError();

  EXPECT_EQ(database.scalar("select row_to_json(m)::text from public.couple_members m where room_code = $1", {room}),
            before);
  // The same client calls again, so the procedures must still work through the running gateway
  // after the script, and the note must survive this sync too.
  const RpcReply after = client.call("sync_couple_member", memberBody(room, "kept"));
  ASSERT_EQ(after.status, 200);
  EXPECT_EQ(after.json()[0]["last_hug_note"], "留着");
}

// Hosted projects grant every new table and function in public to the API roles by default.
TEST(SetupScriptTest, ClosesWhatHostedDefaultPrivilegesOpen) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  TestDatabase admin(backend.databaseUrl);
  ASSERT_TRUE(admin.ok());
  std::string name = "duovella_setup_" + uniqueRoomCode();
  // CREATE DATABASE folds an unquoted name to lower case, while the name in a connection string is
  // taken as written. With capitals left in, the connection below would look for a database that
  // does not exist.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  admin.exec("create database " + name);
  {
    // Where a connection string names a setting twice, the later one wins, so the appended dbname
    // replaces any earlier one while host and user stay.
    TestDatabase fresh(backend.databaseUrl + " dbname=" + name);
    ASSERT_TRUE(fresh.ok());
    // Default privileges affect only objects created afterwards, so they must be set before the
    // script runs.
    ASSERT_TRUE(
        fresh.runScript("set client_min_messages = warning;"
                        "alter default privileges in schema public grant all on tables to anon, authenticated;"
                        "alter default privileges in schema public grant all on sequences to anon, authenticated;"
                        "alter default privileges in schema public grant all on functions to anon, authenticated;"))
        << fresh.lastError();
    ASSERT_TRUE(fresh.runScript(setupScript())) << fresh.lastError();
    for (const char* role : {"anon", "authenticated"}) {
      expectShutOut(fresh, role);
      for (const char* procedure : kProcedures) {
        EXPECT_EQ(fresh.scalar("select has_function_privilege($1, $2, 'EXECUTE')::text", {role, procedure}), "true")
            << role;
      }
    }
    // relkind 'S' selects sequences. None may exist in public, because the checks above cover only
    // tables and functions.
    EXPECT_EQ(fresh.scalar(
                  "select count(*) from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                  "where n.nspname = 'public' and c.relkind = 'S'"),
              "0")
        << "a sequence would need its grants closed as well";
  }
  // PostgreSQL refuses to drop a database that still has sessions, which is why the connection to
  // it lives in the inner block and ends before this.
  admin.exec("drop database " + name);
}

TEST(SetupScriptTest, OnlyTheProceduresAreOpenToThePublicRoles) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  TestDatabase database(backend.databaseUrl);
  ASSERT_TRUE(database.ok());
  // Row security switched on with no policy at all denies every row to roles that are subject to
  // it, even if a table grant were added by mistake.
  for (const char* table : kTables) {
    EXPECT_EQ(database.scalar("select relrowsecurity::text from pg_catalog.pg_class where oid = $1::regclass", {table}),
              "true")
        << table;
    EXPECT_EQ(database.scalar("select count(*) from pg_catalog.pg_policy where polrelid = $1::regclass", {table}), "0")
        << table;
  }
  database.exec("set client_min_messages = warning");
  // CREATE ROLE has no IF NOT EXISTS, so the block looks first. Roles belong to the whole server
  // and this one is kept for the next run.
  database.exec(
      "do $$ begin if not exists (select from pg_catalog.pg_roles where rolname = 'duovella_test_outsider') then "
      "create role duovella_test_outsider nologin; end if; end $$");
  // The outsider is given nothing by name, so it shows what is open to PUBLIC.
  for (const char* role : {"anon", "authenticated", "duovella_test_outsider"}) expectShutOut(database, role);
  // Only the procedures run with the owner's rights; every function is blind to the caller's search_path.
  const std::pair<std::span<const char* const>, const char*> ownerRights[] = {{kInternalFunctions, "false"},
                                                                              {kProcedures, "true"}};
  for (const auto& [functions, definer] : ownerRights) {
    for (const char* function : functions) {
      EXPECT_EQ(
          database.scalar("select prosecdef::text from pg_catalog.pg_proc where oid = $1::regprocedure", {function}),
          definer)
          << function;
      // An empty search_path is stored in proconfig as two double quotes, hence the escaped pair
      // in the expected text.
      EXPECT_EQ(
          database.scalar("select array_to_string(proconfig, ',') from pg_catalog.pg_proc where oid = $1::regprocedure",
                          {function}),
          "search_path=\"\"")
          << function;
    }
  }
  for (const char* procedure : kProcedures) {
    // PostgreSQL lets PUBLIC execute new functions by default, so false for the outsider proves
    // that this was revoked, while the two API roles hold their own grants.
    for (const auto& [role, allowed] : {std::pair{"anon", "true"}, std::pair{"authenticated", "true"},
                                        std::pair{"duovella_test_outsider", "false"}}) {
      EXPECT_EQ(database.scalar("select has_function_privilege($1, $2, 'EXECUTE')::text", {role, procedure}), allowed)
          << role << " " << procedure;
    }
  }
}

}  // namespace
}  // namespace duovella::testing
