-- The profile page, the finished-task history, feedback and ideas, and what
-- an account's deletion removes.

-- ---------------------------------------------------------------------------
-- Profile extras

alter table public.profiles add column cover_theme text;
alter table public.profiles add column pet_unlocks jsonb not null default '[]'::jsonb;

drop function public.get_me();
create function public.get_me() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p profiles;
  v_room uuid;
  r rooms;
  v visits;
begin
  select * into p from profiles where id = v_me;
  if p.id is null then return '[]'::jsonb; end if;
  v_room := app.active_room(v_me);
  if v_room is not null then
    select * into r from rooms where id = v_room;
    v := app.open_visit(v_room, v_me);
  end if;
  return jsonb_build_array(jsonb_build_object(
    'name', p.name, 'avatar_id', p.avatar_id, 'room_id', v_room, 'room_name', r.name, 'visit_id', v.id,
    'checked_in_today', v_room is not null and (app.today_check_in(v_room, v_me)).id is not null,
    'room_theme', r.theme, 'onboarded_at', p.onboarded_at, 'terms_accepted_at', p.terms_accepted_at,
    'time_zone', p.time_zone, 'profession', p.profession, 'cover_theme', p.cover_theme,
    'pet_unlocks', coalesce(p.pet_unlocks, '[]'::jsonb)));
end $$;

create function public.set_cover_theme(p_theme text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_theme text := app.one_of(p_theme, 'p_theme', app.room_themes());
begin
  perform app.require_profile(app.uid());
  update profiles set cover_theme = v_theme where id = app.uid();
end $$;

-- The built-in pet goes; a drawn pet stays in the person's collection, only out of use.
create function public.clear_pet() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  perform app.require_profile(app.uid());
  update profiles set pet = null, pet_name = null, custom_pet_id = null where id = app.uid();
end $$;

-- ---------------------------------------------------------------------------
-- Who helped with an item: kept when the item comes unstuck, so the history
-- and the profile can tell it later. The stuck note is kept with it, as the
-- item's own note is cleared.

create table public.today_item_unstucks (
  id uuid primary key default gen_random_uuid(),
  item_id uuid not null references public.today_items (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  stuck_at timestamptz,
  stuck_note text,
  thanks text,
  created_at timestamptz not null default app.now()
);
create index today_item_unstucks_item on public.today_item_unstucks (item_id);

create table public.today_item_helpers (
  unstuck_id uuid not null references public.today_item_unstucks (id) on delete cascade,
  item_id uuid not null references public.today_items (id) on delete cascade,
  item_user_id uuid not null references auth.users (id) on delete cascade,
  helper_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default app.now(),
  primary key (unstuck_id, helper_id)
);
create index today_item_helpers_helper on public.today_item_helpers (helper_id, created_at);
create index today_item_helpers_owner on public.today_item_helpers (item_user_id, created_at);

alter table public.today_item_unstucks enable row level security;
alter table public.today_item_helpers enable row level security;

create or replace function public.today_unstuck(p_id uuid, p_helper_ids jsonb, p_thanks text) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i today_items := app.own_item(p_id, v_me);
  v_helpers uuid[] := app.uuid_list(p_helper_ids, 'p_helper_ids', true);
  v_thanks text := nullif(app.text_arg(p_thanks, 'p_thanks', p_max => 80, p_optional => true), '');
  v_unstuck uuid;
begin
  if exists (select 1 from unnest(v_helpers) h where h = v_me or not app.shares_room(v_me, h)) then
    raise exception 'not_found' using detail = 'a helper is not a room mate';
  end if;
  if i.state <> 'stuck' then return; end if;
  insert into today_item_unstucks (item_id, user_id, stuck_at, stuck_note, thanks, created_at)
  values (i.id, v_me, i.stuck_at, i.help_note, v_thanks, app.now()) returning id into v_unstuck;
  insert into today_item_helpers (unstuck_id, item_id, item_user_id, helper_id, created_at)
  select distinct v_unstuck, i.id, v_me, h, app.now() from unnest(v_helpers) h;
  update today_items set state = 'todo', help_note = null, updated_at = app.now() where id = i.id;
  perform app.settle_list(v_me);
end $$;

-- ---------------------------------------------------------------------------
-- Finished-task history

-- Minutes the person held a desk between two moments.
create function app.desk_minutes(p_user uuid, p_from timestamptz, p_to timestamptz) returns int language sql stable set search_path = '' as $$
  select coalesce(floor(sum(extract(epoch from least(coalesce(v.ended_at, app.now()), p_to) - greatest(v.joined_at, p_from))) / 60)::int, 0)
  from public.visits v
  where v.user_id = p_user and v.joined_at < p_to and coalesce(v.ended_at, app.now()) > p_from
$$;

create function app.first_word(p_name text) returns text language sql immutable set search_path = '' as $$
  select nullif(split_part(btrim(coalesce(p_name, '')), ' ', 1), '')
$$;

-- The person's finished items of the week starting on a day, with how many days each took.
create function app.week_done(p_user uuid, p_start date)
returns table (id uuid, text text, day date, created_at timestamptz, done_at timestamptz, cheers int, took_days numeric)
language sql stable set search_path = '' as $$
  select i.id, i.text, i.day, i.created_at, i.done_at, i.cheers, (extract(epoch from i.done_at - i.created_at) / 86400.0)::numeric
  from public.today_items i where i.user_id = p_user and i.state = 'done' and i.day >= p_start and i.day < p_start + 7
$$;

create or replace function public.tasks_week(p_week_start text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_start date;
  v_days jsonb;
  v_avg numeric;
  v_longest jsonb;
  v_most jsonb;
begin
  if p_week_start is not null and p_week_start !~ '^\d{4}-\d{2}-\d{2}$' then
    raise exception 'invalid_input' using detail = 'p_week_start must be a date';
  end if;
  v_start := app.week_start(coalesce(p_week_start::date, app.today(v_me)));

  select coalesce(jsonb_agg(jsonb_build_object('day', d.day, 'items', d.items) order by d.day), '[]'::jsonb) into v_days
  from (
    select w.day, jsonb_agg(jsonb_build_object(
        'id', w.id, 'text', w.text, 'added_at', w.created_at, 'done_at', w.done_at,
        'desk_minutes', app.desk_minutes(v_me, w.created_at, w.done_at),
        'cheers', w.cheers,
        'helpers', (select coalesce(jsonb_agg(jsonb_build_object('name', app.display_name(h.helper_id)) order by h.created_at, h.helper_id), '[]'::jsonb)
                    from today_item_helpers h where h.item_id = w.id),
        'cheerers_by_room', (select coalesce(jsonb_agg(jsonb_build_object('cheerers', g.cheerers) order by g.first_at), '[]'::jsonb) from (
            select jsonb_agg(jsonb_build_object('name', app.display_name(c.user_id)) order by c.created_at) as cheerers, min(c.created_at) as first_at
            from today_item_cheers c where c.item_id = w.id group by c.room_id) g),
        'rooms', (select coalesce(jsonb_agg(jsonb_build_object('name', r.name) order by r.name), '[]'::jsonb)
                  from rooms r where r.id in (select c.room_id from today_item_cheers c where c.item_id = w.id)))
      order by w.done_at, w.id) as items
    from app.week_done(v_me, v_start) w group by w.day) d;

  select round(avg(w.took_days), 1) into v_avg from app.week_done(v_me, v_start) w;
  select jsonb_build_object('text', w.text, 'days', round(w.took_days, 1)) into v_longest
  from app.week_done(v_me, v_start) w order by w.took_days desc, w.id limit 1;
  select jsonb_build_object('name', app.first_word(app.display_name(h.helper_id))) into v_most
  from today_item_helpers h join app.week_done(v_me, v_start) w on w.id = h.item_id
  group by h.helper_id order by count(*) desc, min(h.created_at) limit 1;

  return jsonb_build_object(
    'week_start', v_start,
    'days', v_days,
    'done_count', (select count(*) from app.week_done(v_me, v_start)),
    'cheers', (select coalesce(sum(w.cheers), 0) from app.week_done(v_me, v_start) w),
    'people_helped', (select count(distinct h.item_user_id) from today_item_helpers h
                      where h.helper_id = v_me and (h.created_at at time zone app.zone_of(v_me))::date >= v_start
                        and (h.created_at at time zone app.zone_of(v_me))::date < v_start + 7),
    'avg_days_per_task', coalesce(v_avg, 0),
    'longest_task', v_longest,
    'most_help_from', v_most);
end $$;

-- What happened to one item, oldest first, for its owner and their room mates.
create or replace function public.task_timeline(p_item uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare i today_items;
begin
  if p_item is null then raise exception 'invalid_input' using detail = 'p_item is required'; end if;
  select * into i from today_items where id = p_item;
  if i.id is null or not (i.user_id = app.uid() or app.shares_room(app.uid(), i.user_id)) then raise exception 'not_found'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('kind', e.kind, 'at', e.at, 'name', e.name, 'text', e.text) order by e.at, e.n) from (
      select 'added' as kind, i.created_at as at, null::text as name, null::text as text, 0 as n
      union all select 'stuck', u.stuck_at, null, u.stuck_note, 1 from today_item_unstucks u where u.item_id = i.id and u.stuck_at is not null
      union all select 'stuck', i.stuck_at, null, i.help_note, 1 where i.state = 'stuck' and i.stuck_at is not null
      union all select 'helper', h.created_at, app.display_name(h.helper_id), null, 2 from today_item_helpers h where h.item_id = i.id
      union all select 'unstuck', u.created_at, null, u.thanks, 3 from today_item_unstucks u where u.item_id = i.id
      union all select 'done', i.done_at, null, null, 4 where i.state = 'done' and i.done_at is not null
      union all select 'cheer', c.created_at, app.display_name(c.user_id), null, 5 from today_item_cheers c where c.item_id = i.id) e), '[]'::jsonb);
end $$;

-- ---------------------------------------------------------------------------
-- The profile page's numbers

-- Days in a row with something done, ending today, or yesterday when today has nothing yet.
create function app.streak_days(p_user uuid) returns int language plpgsql stable set search_path = '' as $$
declare
  v_day date := app.today(p_user);
  v_count int := 0;
begin
  if not exists (select 1 from public.today_items i where i.user_id = p_user and i.state = 'done' and i.day = v_day) then
    v_day := v_day - 1;
  end if;
  while exists (select 1 from public.today_items i where i.user_id = p_user and i.state = 'done' and i.day = v_day) loop
    v_count := v_count + 1;
    v_day := v_day - 1;
  end loop;
  return v_count;
end $$;

create or replace function public.profile_stats() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_today date := app.today(v_me);
  v_week date := app.week_start(app.today(v_me));
  v_zone text := app.zone_of(v_me);
  v_since timestamptz := app.now() - interval '14 days';
begin
  perform app.require_profile(v_me);
  return jsonb_build_array(jsonb_build_object(
    'helped', (select count(distinct h.item_user_id) from today_item_helpers h
               where h.helper_id = v_me and (h.created_at at time zone v_zone)::date >= v_week),
    'done_this_week', (select count(*) from today_items i where i.user_id = v_me and i.state = 'done' and i.day >= v_week and i.day <= v_today),
    'cheers_this_week', (select count(*) from today_item_cheers c where c.item_user_id = v_me and (c.created_at at time zone v_zone)::date >= v_week),
    'streak_days', app.streak_days(v_me),
    -- Rooms the person still belongs to and sat in lately, most recent first.
    'recent_rooms', (select coalesce(jsonb_agg(jsonb_build_object(
          'room_id', r.id, 'name', r.name, 'theme', r.theme, 'last_seen', s.last_seen,
          'here_now', (select coalesce(jsonb_agg(jsonb_build_object('user_id', v.user_id, 'name', app.display_name(v.user_id)) order by v.joined_at), '[]'::jsonb)
                       from visits v where v.room_id = r.id and app.is_present(v)))
        order by s.last_seen desc), '[]'::jsonb)
      from (select v.room_id, max(coalesce(v.ended_at, app.now())) as last_seen from visits v
            where v.user_id = v_me and coalesce(v.ended_at, app.now()) >= v_since group by v.room_id) s
      join rooms r on r.id = s.room_id
      where app.is_member(r.id, v_me)),
    -- People who sat in a room at the same time as the person, most time together first.
    'worked_with', (select coalesce(jsonb_agg(jsonb_build_object(
          'user_id', t.user_id, 'name', app.display_name(t.user_id), 'avatar_key', app.avatar_key(p.avatar_id),
          'minutes_together', t.minutes)
        order by t.minutes desc, t.user_id), '[]'::jsonb)
      from (select b.user_id, floor(sum(extract(epoch from
                  least(coalesce(a.ended_at, app.now()), coalesce(b.ended_at, app.now())) - greatest(a.joined_at, b.joined_at))) / 60)::int as minutes
            from visits a join visits b on b.room_id = a.room_id and b.user_id <> a.user_id
            where a.user_id = v_me
              and a.joined_at < coalesce(b.ended_at, app.now()) and b.joined_at < coalesce(a.ended_at, app.now())
              and least(coalesce(a.ended_at, app.now()), coalesce(b.ended_at, app.now())) >= v_since
            group by b.user_id) t
      join profiles p on p.id = t.user_id
      where app.hidden_scope(v_me, t.user_id) is distinct from 'person'
      limit 12)));
end $$;

-- ---------------------------------------------------------------------------
-- Feedback and ideas

create table public.feedback (
  id uuid primary key default gen_random_uuid(),
  user_id uuid references auth.users (id) on delete set null,
  kind text not null check (kind in ('bug', 'idea', 'other')),
  body text not null check (char_length(body) between 1 and 1000),
  app_version text,
  platform text,
  screen text,
  created_at timestamptz not null default app.now()
);
alter table public.feedback enable row level security;

create function public.send_feedback(p_kind text, p_body text, p_app_version text, p_platform text, p_screen text) returns uuid
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_id uuid;
begin
  perform app.require_profile(app.uid());
  insert into feedback (user_id, kind, body, app_version, platform, screen, created_at)
  values (app.uid(), app.one_of(p_kind, 'p_kind', array['bug', 'idea', 'other']),
          app.text_arg(p_body, 'p_body', p_min => 1, p_max => 1000),
          app.text_arg(p_app_version, 'p_app_version', p_max => 40, p_optional => true),
          app.text_arg(p_platform, 'p_platform', p_max => 40, p_optional => true),
          nullif(app.text_arg(p_screen, 'p_screen', p_max => 60, p_optional => true), ''),
          app.now())
  returning id into v_id;
  return v_id;
end $$;

-- The ideas board: requests the team lists, and people's votes on them.
create table public.feature_requests (
  id uuid primary key default gen_random_uuid(),
  title text not null,
  body text,
  status text not null default 'open' check (status in ('open', 'planned', 'building', 'shipped', 'declined')),
  status_changed_at timestamptz,
  created_at timestamptz not null default app.now()
);
create table public.feature_votes (
  request_id uuid not null references public.feature_requests (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default app.now(),
  primary key (request_id, user_id)
);
alter table public.feature_requests enable row level security;
alter table public.feature_votes enable row level security;

create function app.feature_request_row(f public.feature_requests, p_user uuid) returns jsonb language sql stable set search_path = '' as $$
  select jsonb_build_object('id', f.id, 'title', f.title, 'body', f.body, 'status', f.status,
    'status_changed_at', f.status_changed_at, 'created_at', f.created_at,
    'vote_count', (select count(*) from public.feature_votes v where v.request_id = f.id),
    'i_voted', exists (select 1 from public.feature_votes v where v.request_id = f.id and v.user_id = p_user))
$$;

create function public.get_feature_requests() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  perform app.require_profile(v_me);
  return coalesce((select jsonb_agg(app.feature_request_row(f, v_me) order by f.created_at desc, f.id) from feature_requests f), '[]'::jsonb);
end $$;

-- Requests the person voted for whose status changed in the last days.
create function public.get_my_idea_updates(p_days int) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_days is null or p_days < 1 or p_days > 90 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  return coalesce((select jsonb_agg(app.feature_request_row(f, v_me) order by f.status_changed_at desc, f.id)
    from feature_requests f
    where f.status_changed_at >= app.now() - make_interval(days => p_days)
      and exists (select 1 from feature_votes v where v.request_id = f.id and v.user_id = v_me)), '[]'::jsonb);
end $$;

create function public.toggle_feature_vote(p_request_id uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  f feature_requests;
begin
  perform app.require_profile(v_me);
  if p_request_id is null then raise exception 'invalid_input' using detail = 'p_request_id is required'; end if;
  select * into f from feature_requests where id = p_request_id;
  if f.id is null then raise exception 'not_found'; end if;
  delete from feature_votes where request_id = f.id and user_id = v_me;
  if not found then insert into feature_votes (request_id, user_id, created_at) values (f.id, v_me, app.now()); end if;
  return app.feature_request_row(f, v_me) - 'title' - 'body' - 'status' - 'status_changed_at' - 'created_at' || jsonb_build_object('id', f.id);
end $$;

-- ---------------------------------------------------------------------------
-- Deleting an account: the profile, the sign-in, the person's messages and
-- status lines go; reports and feedback stay without the person's id.

create or replace function public.delete_account() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  m record;
begin
  perform app.end_visits_of(v_me);
  for m in delete from room_members where user_id = v_me returning room_id loop
    perform realtime.send(jsonb_build_object('user_id', v_me), 'member_left', 'room:' || m.room_id, true);
  end loop;
  delete from messages where author_id = v_me;
  delete from status_replies where author_id = v_me;
  delete from auth.users where id = v_me;
end $$;

-- The new tables stay behind their procedures.
revoke all on public.today_item_unstucks, public.today_item_helpers, public.feedback, public.feature_requests,
  public.feature_votes from anon, authenticated;

revoke execute on all functions in schema public from public;
grant execute on all functions in schema public to anon, authenticated, service_role;
