-- The tables of the product: the ones the app reads directly or follows on
-- its realtime channels, and the private ones only the procedures reach.
-- Every table has row-level security; what a signed-in person may read is
-- granted at the end, nothing else.

create schema app;
grant usage on schema app to anon, authenticated, service_role;

-- The one clock of the database. Tests of the local backend move it through
-- the `app.now` setting; anywhere else it is the transaction's time. To the
-- millisecond, as the app's own clock reads times.
create function app.now() returns timestamptz language sql stable set search_path = '' as $$
  select date_trunc('milliseconds', coalesce(nullif(current_setting('app.now', true), '')::timestamptz, now()))
$$;

create table public.rooms (
  id uuid primary key default gen_random_uuid(),
  name text not null,
  theme text,
  seat_count int not null default 5,
  started_by uuid references auth.users (id) on delete set null,
  invite_code text unique,
  visibility text not null default 'invite_only',
  approve_requests boolean not null default false,
  about text,
  art_id uuid,
  created_at timestamptz not null default app.now()
);

create table public.profiles (
  id uuid primary key references auth.users (id) on delete cascade,
  name text,
  profession text,
  work_line text,
  ask_me_about text,
  avatar_id int,
  pet text,
  pet_name text,
  time_zone text,
  links jsonb,
  struggles jsonb,
  struggle_other text,
  onboarded_at timestamptz,
  terms_accepted_at timestamptz,
  legal_version int,
  chat_review_consent boolean,
  chat_review_consent_version int,
  chat_review_choice_at timestamptz,
  active_room_id uuid references public.rooms (id) on delete set null deferrable initially deferred,
  gender text,
  hair text,
  hair_colour text,
  facial text,
  accessory text,
  skin text,
  outfit text,
  build_style text,
  build_skin text,
  build_hair text,
  build_eye text,
  character_kind text,
  photo_character_id uuid,
  custom_pet_id uuid,
  created_at timestamptz not null default app.now()
);

create table public.room_members (
  room_id uuid not null references public.rooms (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  seat int not null,
  chat_muted boolean not null default false,
  last_read_at timestamptz default app.now(),
  joined_at timestamptz not null default app.now(),
  primary key (room_id, user_id)
);
create index room_members_user on public.room_members (user_id);

create table public.visits (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  status text not null,
  pose text,
  stuck_with text,
  celebrating text,
  joined_at timestamptz not null default app.now(),
  away_since timestamptz,
  ended_at timestamptz
);
create index visits_open on public.visits (room_id, user_id) where ended_at is null;

-- The app's heartbeats, kept apart from the visit: a beat is not a change
-- anyone follows on the room's channel.
create table public.visit_beats (
  visit_id uuid primary key references public.visits (id) on delete cascade,
  beat_at timestamptz not null
);

create table public.check_ins (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  day date not null,
  working_on text,
  created_at timestamptz not null default app.now(),
  updated_at timestamptz not null default app.now(),
  unique (room_id, user_id, day)
);

create table public.done_items (
  id uuid primary key default gen_random_uuid(),
  room_id uuid references public.rooms (id) on delete set null,
  user_id uuid not null references auth.users (id) on delete cascade,
  day date not null,
  text text not null,
  done_at timestamptz not null default app.now()
);

create table public.stuck_threads (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  stuck_since timestamptz not null default app.now(),
  solved_at timestamptz,
  closed_at timestamptz
);

-- Room chat lines (room_id set) and stuck-thread lines (thread_id set, no room_id).
create table public.messages (
  id uuid primary key default gen_random_uuid(),
  room_id uuid references public.rooms (id) on delete cascade,
  thread_id uuid references public.stuck_threads (id) on delete cascade,
  author_id uuid references auth.users (id) on delete set null,
  kind text not null default 'chat',
  system_event text,
  body text,
  created_at timestamptz not null default app.now()
);
create index messages_room_time on public.messages (room_id, created_at);
create index messages_thread on public.messages (thread_id);

create table public.status_posts (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  author_id uuid references auth.users (id) on delete cascade,
  body text,
  system_event text,
  thread_id uuid references public.stuck_threads (id) on delete set null,
  closed boolean not null default false,
  created_at timestamptz not null default app.now()
);

create table public.status_replies (
  id uuid primary key default gen_random_uuid(),
  post_id uuid not null references public.status_posts (id) on delete cascade,
  author_id uuid references auth.users (id) on delete set null,
  body text not null,
  created_at timestamptz not null default app.now()
);

create table public.status_reads (
  post_id uuid not null references public.status_posts (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  seen_at timestamptz not null,
  primary key (post_id, user_id)
);

create table public.status_cheers (
  post_id uuid not null references public.status_posts (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default app.now(),
  primary key (post_id, user_id)
);

-- One-tap replies with their chat line, so that an undo finds both. A cheer
-- keeps the status post's id in thread_id.
create table public.reply_actions (
  id uuid primary key default gen_random_uuid(),
  kind text not null,
  room_id uuid references public.rooms (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  target_user_id uuid references auth.users (id) on delete cascade,
  thread_id uuid,
  message_id uuid,
  created_at timestamptz not null default app.now()
);

create table public.stuck_helpers (
  thread_id uuid not null references public.stuck_threads (id) on delete cascade,
  helper_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default app.now(),
  primary key (thread_id, helper_id)
);

create table public.notifications (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  actor_id uuid references auth.users (id) on delete set null,
  room_id uuid references public.rooms (id) on delete set null,
  kind text not null,
  silent boolean not null default false,
  payload jsonb,
  created_at timestamptz not null default app.now(),
  read_at timestamptz
);
create index notifications_user on public.notifications (user_id, created_at);

create table public.join_requests (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  note text,
  status text not null default 'pending',
  created_at timestamptz not null default app.now()
);

create table public.room_arts (
  id uuid primary key default gen_random_uuid(),
  room_id uuid references public.rooms (id) on delete cascade,
  meta jsonb,
  created_at timestamptz not null default app.now()
);

create table public.today_items (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  day date not null,
  text text not null,
  state text not null default 'todo',
  is_now boolean not null default false,
  help_note text,
  cheers int not null default 0,
  position int not null default 0,
  stuck_at timestamptz,
  done_at timestamptz,
  celebrating_until timestamptz,
  created_at timestamptz not null default app.now(),
  updated_at timestamptz not null default app.now()
);
create index today_items_user on public.today_items (user_id);

create table public.today_item_cheers (
  id uuid primary key default gen_random_uuid(),
  item_id uuid not null references public.today_items (id) on delete cascade,
  item_user_id uuid not null references auth.users (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  room_id uuid references public.rooms (id) on delete set null,
  created_at timestamptz not null default app.now(),
  unique (item_id, user_id)
);

create table public.devices (
  user_id uuid not null references auth.users (id) on delete cascade,
  device_id text not null,
  first_seen_at timestamptz not null default app.now(),
  last_seen_at timestamptz not null default app.now(),
  primary key (user_id, device_id)
);

create table public.referrals (
  user_id uuid primary key references auth.users (id) on delete cascade,
  code text not null unique,
  created_at timestamptz not null default app.now()
);

create table public.app_versions (
  platform text primary key,
  min_version text,
  latest_version text,
  store_url text
);

-- Phone-push switches, quiet hours and the usual-hours choice; a person
-- without a row reads the defaults.
create table public.push_prefs (
  user_id uuid primary key references auth.users (id) on delete cascade,
  heads_up boolean not null default true,
  chat boolean not null default true,
  stuck boolean not null default true,
  celebrations boolean not null default true,
  mentions boolean not null default true,
  plans boolean not null default true,
  rarederuza boolean not null default true,
  joined boolean not null default true,
  quiet_on boolean not null default false,
  quiet_start time not null default '22:00',
  quiet_end time not null default '08:00',
  share_usual_hours boolean not null default true
);

-- Friend invites: the token is the only secret a link carries.
create table public.person_invites (
  id uuid primary key default gen_random_uuid(),
  token text not null unique,
  code text not null unique,
  sender_id uuid not null references auth.users (id) on delete cascade,
  room_id uuid references public.rooms (id) on delete set null,
  minutes int not null,
  note text,
  tz text,
  created_at timestamptz not null default app.now(),
  expires_at timestamptz not null,
  revoked boolean not null default false,
  picked_start timestamptz,
  picked_name text,
  claimed_by uuid references auth.users (id) on delete set null,
  claimed_at timestamptz,
  claimed_start timestamptz,
  room_status text
);

create table public.person_invite_ranges (
  id uuid primary key default gen_random_uuid(),
  invite_id uuid not null references public.person_invites (id) on delete cascade,
  position int not null,
  starts_at timestamptz not null,
  ends_at timestamptz not null
);

-- Every table is closed first; the policies and grants below open what the
-- app reads.
do $$
declare t record;
begin
  for t in select tablename from pg_tables where schemaname = 'public' loop
    execute format('alter table public.%I enable row level security', t.tablename);
    execute format('revoke all on public.%I from anon, authenticated', t.tablename);
  end loop;
end $$;
