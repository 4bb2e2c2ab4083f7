-- Duovella room backend: the member table, the three remote procedures the app calls and the count of room
-- entries per client address that keeps room codes from being swept.
-- Paste into a Supabase project's SQL editor, or run with psql on PostgreSQL 15 or later.
-- Safe to run again: every statement creates what is missing or replaces it in place.

-- Supabase has these roles already; a plain PostgreSQL gets them here.
do $roles$
begin
  if not exists (select from pg_catalog.pg_roles where rolname = 'anon') then
    create role anon nologin noinherit;
  end if;
  if not exists (select from pg_catalog.pg_roles where rolname = 'authenticated') then
    create role authenticated nologin noinherit;
  end if;
end
$roles$;

create table if not exists public.couple_members (
  room_code         text             not null,
  device_id         text             not null,
  display_name      text             not null,
  avatar_emoji      text             not null,
  stress_score      bigint           not null,
  hrv_ms            double precision not null,
  sleep_hours       double precision not null,
  deep_sleep_hours  double precision not null,
  core_sleep_hours  double precision not null,
  rem_sleep_hours   double precision not null,
  battery_percent   bigint           not null,
  is_charging       boolean          not null,
  heart_rate_bpm    bigint           not null,
  resting_hr_bpm    bigint           not null,
  today_steps       bigint           not null,
  step_goal         bigint           not null,
  last_hug_sent_at  timestamptz,
  last_hug_note     text,
  updated_at        timestamptz      not null default pg_catalog.now(),
  joined_at         timestamptz      not null default pg_catalog.clock_timestamp(),
  primary key (room_code, device_id)
);

create index if not exists couple_members_updated_at_idx on public.couple_members (updated_at);

-- Only the functions below touch the table; the public roles get no table rights and no policies.
-- Switched on only where it is off: the switch takes the table's strongest lock, which a run against a live
-- project would otherwise take and hold beside the syncs' locks until its end.
do $rls$
begin
  if not (select c.relrowsecurity from pg_catalog.pg_class c where c.oid = 'public.couple_members'::regclass) then
    alter table public.couple_members enable row level security;
  end if;
end
$rls$;
revoke all on table public.couple_members from public;
revoke all on table public.couple_members from anon;
revoke all on table public.couple_members from authenticated;

-- Room entries (a device syncing into a room it has no row in: creating the room or joining it) per client
-- address and minute, so that no one can sweep the room codes for waiting rooms.
create table if not exists public.couple_room_entries (
  client_key  text        not null,
  minute      timestamptz not null,
  entries     integer     not null,
  primary key (client_key, minute)
);

create index if not exists couple_room_entries_minute_idx on public.couple_room_entries (minute);

do $rls$
begin
  if not (select c.relrowsecurity from pg_catalog.pg_class c where c.oid = 'public.couple_room_entries'::regclass) then
    alter table public.couple_room_entries enable row level security;
  end if;
end
$rls$;
revoke all on table public.couple_room_entries from public;
revoke all on table public.couple_room_entries from anon;
revoke all on table public.couple_room_entries from authenticated;

-- Checks the values every procedure shares; raises a short message the app shows as it is.
create or replace function public.couple_check_member_key(p_room_code text, p_device_id text)
returns void
language plpgsql
immutable
set search_path = ''
as $fn$
begin
  if p_room_code is null or p_room_code !~ '^[A-Z0-9]{4,12}$' then
    raise exception using errcode = 'P0001', message = '配对码需为 4~12 位大写字母或数字';
  end if;
  if p_device_id is null or pg_catalog.char_length(p_device_id) < 1 or pg_catalog.char_length(p_device_id) > 64 then
    raise exception using errcode = 'P0001', message = '设备标识无效（需 1~64 个字符）';
  end if;
end
$fn$;

-- Supabase's default privileges grant new functions to anon and authenticated; this one stays internal.
revoke all on function public.couple_check_member_key(text, text) from public;
revoke all on function public.couple_check_member_key(text, text) from anon;
revoke all on function public.couple_check_member_key(text, text) from authenticated;

-- What a reply says of another member's device id: a one-way form, so that the partner learns nothing it could
-- sync, note or delete as that member with. The same for the same member and room, so the app sees one partner.
create or replace function public.couple_member_alias(p_room_code text, p_device_id text)
returns text
language sql
immutable
set search_path = ''
as $fn$
  -- Room codes hold no ':', so the joined text names one pair only.
  select pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to(p_room_code || ':' || p_device_id, 'UTF8')), 'hex')
$fn$;

-- The room's rows in joining order as the caller gets them: its own row as it is, every other member's device id
-- in its one-way form.
create or replace function public.couple_room_rows(p_room_code text, p_device_id text)
returns setof public.couple_members
language sql
stable
set search_path = ''
as $fn$
  select m.room_code,
         case when m.device_id = p_device_id then m.device_id
              else public.couple_member_alias(m.room_code, m.device_id) end,
         m.display_name, m.avatar_emoji, m.stress_score, m.hrv_ms,
         m.sleep_hours, m.deep_sleep_hours, m.core_sleep_hours, m.rem_sleep_hours,
         m.battery_percent, m.is_charging, m.heart_rate_bpm, m.resting_hr_bpm, m.today_steps, m.step_goal,
         m.last_hug_sent_at, m.last_hug_note, m.updated_at, m.joined_at
  from public.couple_members m
  where m.room_code = p_room_code
  order by m.joined_at, m.device_id
$fn$;

-- The client address of a REST call, as the key its room entries are counted under. PostgREST (and the local
-- gateway) put the request's headers into request.headers for every call; a session without them runs SQL itself
-- and is no public caller, so it gets null and is not counted.
create or replace function public.couple_client_key()
returns text
language plpgsql
stable
set search_path = ''
as $fn$
declare
  headers text := pg_catalog.current_setting('request.headers', true);
  address inet;
begin
  if headers is null or headers = '' then
    return null;
  end if;
  begin
    -- The last entry is the one the proxy in front of the API saw; entries before it come from the client.
    address := pg_catalog.btrim(pg_catalog.split_part(
      pg_catalog.json_extract_path_text(headers::json, 'x-forwarded-for'), ',', -1))::inet;
  exception when others then
    address := null;
  end;
  if address is null then
    -- Calls without a readable address share one key rather than go uncounted.
    return 'unknown';
  end if;
  if pg_catalog.family(address) = 6 and address <<= '::ffff:0.0.0.0/96'::inet then
    address := '0.0.0.0'::inet + (address - '::ffff:0.0.0.0'::inet);
  end if;
  if pg_catalog.family(address) = 4 then
    return pg_catalog.host(address);
  end if;
  -- A site is given a whole IPv6 prefix (commonly a /48) and can send from any address in it.
  return pg_catalog.network(pg_catalog.set_masklen(address, 48))::text;
end
$fn$;

-- Counts one room entry for the calling address and refuses it past 30 in the minute. That lets a few phones on
-- one network pair and try new codes, while a sweep of the app's 32^6 codes from one address takes 68 years.
-- The session setting duovella.room_entries_per_minute = 'off' turns the count off, for the local development
-- backend, whose clients all share one address.
create or replace function public.couple_count_room_entry()
returns void
language plpgsql
volatile
set search_path = ''
as $fn$
declare
  client text := public.couple_client_key();
  this_minute timestamptz := pg_catalog.date_trunc('minute', pg_catalog.now(), 'UTC');
  used integer;
begin
  if client is null or pg_catalog.current_setting('duovella.room_entries_per_minute', true) = 'off' then
    return;
  end if;
  insert into public.couple_room_entries as e (client_key, minute, entries)
  values (client, this_minute, 1)
  on conflict (client_key, minute) do update set entries = e.entries + 1
  returning e.entries into used;
  if used > 30 then
    raise exception using errcode = 'P0001', message = '配对尝试太频繁，请一分钟后再试';
  end if;
  -- Minutes long past count no more: a bounded batch goes per entry, passing over rows another call holds.
  with old as materialized (
    select o.client_key, o.minute
    from public.couple_room_entries o
    where o.minute < this_minute - interval '1 minute'
    order by o.minute
    limit 100
    for update skip locked
  )
  delete from public.couple_room_entries e
  using old
  where e.client_key = old.client_key and e.minute = old.minute;
end
$fn$;

revoke all on function public.couple_member_alias(text, text) from public;
revoke all on function public.couple_member_alias(text, text) from anon;
revoke all on function public.couple_member_alias(text, text) from authenticated;
revoke all on function public.couple_room_rows(text, text) from public;
revoke all on function public.couple_room_rows(text, text) from anon;
revoke all on function public.couple_room_rows(text, text) from authenticated;
revoke all on function public.couple_client_key() from public;
revoke all on function public.couple_client_key() from anon;
revoke all on function public.couple_client_key() from authenticated;
revoke all on function public.couple_count_room_entry() from public;
revoke all on function public.couple_count_room_entry() from anon;
revoke all on function public.couple_count_room_entry() from authenticated;

create or replace function public.sync_couple_member(
  p_room_code text,
  p_device_id text,
  p_display_name text,
  p_avatar_emoji text,
  p_stress_score bigint,
  p_hrv_ms double precision,
  p_sleep_hours double precision,
  p_deep_sleep_hours double precision,
  p_core_sleep_hours double precision,
  p_rem_sleep_hours double precision,
  p_battery_percent bigint,
  p_is_charging boolean,
  p_heart_rate_bpm bigint,
  p_resting_hr_bpm bigint,
  p_today_steps bigint,
  p_step_goal bigint
)
returns setof public.couple_members
language plpgsql
security definer
set search_path = ''
as $fn$
declare
  others integer;
begin
  perform public.couple_check_member_key(p_room_code, p_device_id);
  if p_display_name is null or pg_catalog.char_length(p_display_name) > 100 then
    raise exception using errcode = 'P0001', message = '昵称最多 100 个字符';
  end if;
  if p_avatar_emoji is null or pg_catalog.char_length(p_avatar_emoji) > 500 then
    raise exception using errcode = 'P0001', message = '头像信息最多 500 个字符';
  end if;
  -- NaN compares above every number, so these ranges also refuse NaN and infinities.
  if p_stress_score is null or p_stress_score not between 0 and 100 then
    raise exception using errcode = 'P0001', message = '压力分数需在 0~100 之间';
  end if;
  if p_hrv_ms is null or p_hrv_ms not between 0 and 1000 then
    raise exception using errcode = 'P0001', message = '心率变异性需在 0~1000 毫秒之间';
  end if;
  if p_sleep_hours is null or p_sleep_hours not between 0 and 24
     or p_deep_sleep_hours is null or p_deep_sleep_hours not between 0 and 24
     or p_core_sleep_hours is null or p_core_sleep_hours not between 0 and 24
     or p_rem_sleep_hours is null or p_rem_sleep_hours not between 0 and 24 then
    raise exception using errcode = 'P0001', message = '睡眠时长需在 0~24 小时之间';
  end if;
  if p_battery_percent is null or p_battery_percent not between 0 and 100 then
    raise exception using errcode = 'P0001', message = '电量需在 0~100 之间';
  end if;
  if p_is_charging is null then
    raise exception using errcode = 'P0001', message = '充电状态缺失';
  end if;
  if p_heart_rate_bpm is null or p_heart_rate_bpm not between 0 and 300
     or p_resting_hr_bpm is null or p_resting_hr_bpm not between 0 and 300 then
    raise exception using errcode = 'P0001', message = '心率需在 0~300 之间';
  end if;
  if p_today_steps is null or p_today_steps not between 0 and 1000000
     or p_step_goal is null or p_step_goal not between 0 and 1000000 then
    raise exception using errcode = 'P0001', message = '步数需在 0~1000000 之间';
  end if;

  -- One caller per room at a time, so two devices cannot both take the last place. Taken before anything
  -- else is locked; later waits are only for care-note and delete calls, which wait for nothing, so no cycle.
  perform pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtextextended('duovella.room:' || p_room_code, 0));

  -- Abandoned rows go, a bounded batch per call, but only in rooms whose lock this call can take at once:
  -- a sync busy in such a room would otherwise wait for these rows.
  with stale as materialized (
    select s.room_code, s.device_id
    from public.couple_members s
    where s.updated_at < pg_catalog.now() - interval '30 days'
    order by s.updated_at
    limit 100
  )
  delete from public.couple_members m
  using stale
  where m.room_code = stale.room_code and m.device_id = stale.device_id
    and m.updated_at < pg_catalog.now() - interval '30 days'
    and pg_catalog.pg_try_advisory_xact_lock(pg_catalog.hashtextextended('duovella.room:' || m.room_code, 0));

  -- Every stale member of this room frees its place, beyond the batch.
  delete from public.couple_members m
  where m.room_code = p_room_code and m.updated_at < pg_catalog.now() - interval '30 days';

  if not exists (
    select from public.couple_members m where m.room_code = p_room_code and m.device_id = p_device_id
  ) then
    -- Counted before the room is looked at, so a refused caller learns nothing about it.
    perform public.couple_count_room_entry();
    select pg_catalog.count(*) into others from public.couple_members m where m.room_code = p_room_code;
    if others >= 2 then
      raise exception using errcode = 'P0001', message = '这个配对码的房间已满（限 2 人）';
    end if;
  end if;

  insert into public.couple_members as m (
    room_code, device_id, display_name, avatar_emoji, stress_score, hrv_ms,
    sleep_hours, deep_sleep_hours, core_sleep_hours, rem_sleep_hours,
    battery_percent, is_charging, heart_rate_bpm, resting_hr_bpm, today_steps, step_goal,
    updated_at, joined_at
  ) values (
    p_room_code, p_device_id, p_display_name, p_avatar_emoji, p_stress_score, p_hrv_ms,
    p_sleep_hours, p_deep_sleep_hours, p_core_sleep_hours, p_rem_sleep_hours,
    p_battery_percent, p_is_charging, p_heart_rate_bpm, p_resting_hr_bpm, p_today_steps, p_step_goal,
    pg_catalog.now(), pg_catalog.clock_timestamp()
  )
  on conflict (room_code, device_id) do update set
    display_name = excluded.display_name,
    avatar_emoji = excluded.avatar_emoji,
    stress_score = excluded.stress_score,
    hrv_ms = excluded.hrv_ms,
    sleep_hours = excluded.sleep_hours,
    deep_sleep_hours = excluded.deep_sleep_hours,
    core_sleep_hours = excluded.core_sleep_hours,
    rem_sleep_hours = excluded.rem_sleep_hours,
    battery_percent = excluded.battery_percent,
    is_charging = excluded.is_charging,
    heart_rate_bpm = excluded.heart_rate_bpm,
    resting_hr_bpm = excluded.resting_hr_bpm,
    today_steps = excluded.today_steps,
    step_goal = excluded.step_goal,
    updated_at = excluded.updated_at;

  return query select * from public.couple_room_rows(p_room_code, p_device_id);
end
$fn$;

create or replace function public.send_couple_hug(p_room_code text, p_device_id text, p_note text)
returns setof public.couple_members
language plpgsql
security definer
set search_path = ''
as $fn$
begin
  perform public.couple_check_member_key(p_room_code, p_device_id);
  if p_note is null or pg_catalog.char_length(p_note) > 500 then
    raise exception using errcode = 'P0001', message = '悄悄话最多 500 个字符';
  end if;

  update public.couple_members m
  set last_hug_note = p_note, last_hug_sent_at = pg_catalog.now(), updated_at = pg_catalog.now()
  where m.room_code = p_room_code and m.device_id = p_device_id;
  if not found then
    raise exception using errcode = 'P0001', message = '你还不在这个房间里，请先完成同步';
  end if;

  return query select * from public.couple_room_rows(p_room_code, p_device_id);
end
$fn$;

create or replace function public.delete_couple_member(p_room_code text, p_device_id text)
returns boolean
language plpgsql
security definer
set search_path = ''
as $fn$
begin
  perform public.couple_check_member_key(p_room_code, p_device_id);
  delete from public.couple_members m where m.room_code = p_room_code and m.device_id = p_device_id;
  return found;
end
$fn$;

revoke all on function public.sync_couple_member(
  text, text, text, text, bigint, double precision, double precision, double precision, double precision,
  double precision, bigint, boolean, bigint, bigint, bigint, bigint) from public;
revoke all on function public.send_couple_hug(text, text, text) from public;
revoke all on function public.delete_couple_member(text, text) from public;

grant execute on function public.sync_couple_member(
  text, text, text, text, bigint, double precision, double precision, double precision, double precision,
  double precision, bigint, boolean, bigint, bigint, bigint, bigint) to anon, authenticated;
grant execute on function public.send_couple_hug(text, text, text) to anon, authenticated;
grant execute on function public.delete_couple_member(text, text) to anon, authenticated;
