-- Rarederuza and the people around a person: links between two people who
-- chose to keep working together, the requests that make them, who is at a
-- desk right now, what a person hid of another, and reports.
--
-- A link is kept as one row per side, so that each side has its own mute and
-- its own "new" mark. Removing a link stamps both rows instead of deleting
-- them, so that an undo gives the link back with its date and mutes.

create table public.quillmoor_links (
  user_id uuid not null references auth.users (id) on delete cascade,
  other_id uuid not null references auth.users (id) on delete cascade,
  since timestamptz not null,
  via text not null default 'request',
  muted boolean not null default false,
  is_new boolean not null default false,
  removed_at timestamptz,
  removed_by uuid references auth.users (id) on delete set null,
  primary key (user_id, other_id),
  check (user_id <> other_id)
);
create index quillmoor_links_other on public.quillmoor_links (other_id);

create table public.quillmoor_requests (
  id uuid primary key default gen_random_uuid(),
  from_id uuid not null references auth.users (id) on delete cascade,
  to_id uuid not null references auth.users (id) on delete cascade,
  status text not null default 'pending',
  created_at timestamptz not null default app.now(),
  expires_at timestamptz not null,
  answered_at timestamptz,
  check (from_id <> to_id)
);
create index quillmoor_requests_to on public.quillmoor_requests (to_id, status);
create index quillmoor_requests_from on public.quillmoor_requests (from_id, created_at);

-- What one person hid of another: "messages" (their lines) or "person" (them
-- and their lines). Kept here, so a hide lasts across launches and devices.
create table public.hidden_people (
  user_id uuid not null references auth.users (id) on delete cascade,
  hidden_id uuid not null references auth.users (id) on delete cascade,
  scope text not null check (scope in ('person', 'messages')),
  created_at timestamptz not null default app.now(),
  primary key (user_id, hidden_id)
);

-- Reports of a person or of a join request, for people on the team to read.
create table public.reports (
  id uuid primary key default gen_random_uuid(),
  reporter_id uuid references auth.users (id) on delete set null,
  kind text not null check (kind in ('person', 'join_request')),
  reported_id uuid references auth.users (id) on delete set null,
  room_id uuid references public.rooms (id) on delete set null,
  join_request_id uuid references public.join_requests (id) on delete set null,
  created_at timestamptz not null default app.now()
);

-- Invitations of a known person into one of the inviter's rooms.
create table public.crew_invites (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  inviter_id uuid references auth.users (id) on delete set null,
  invitee_id uuid not null references auth.users (id) on delete cascade,
  status text not null default 'pending',
  created_at timestamptz not null default app.now(),
  answered_at timestamptz
);
create index crew_invites_invitee on public.crew_invites (invitee_id, status);

-- All of them stay behind the procedures.
alter table public.quillmoor_links enable row level security;
alter table public.quillmoor_requests enable row level security;
alter table public.hidden_people enable row level security;
alter table public.reports enable row level security;
alter table public.crew_invites enable row level security;
revoke all on public.quillmoor_links, public.quillmoor_requests, public.hidden_people, public.reports, public.crew_invites
  from anon, authenticated;

-- ---------------------------------------------------------------------------
-- rules

-- A whole-number setting of the database (`alter database ... set`), or its default.
create function app.setting_int(p_name text, p_default int) returns int language sql stable set search_path = '' as $$
  select coalesce(nullif(current_setting(p_name, true), '')::int, p_default)
$$;

create function app.zone_of(p_user uuid) returns text language sql stable set search_path = '' as $$
  select coalesce((select p.time_zone from public.profiles p where p.id = p_user), 'UTC')
$$;

-- The avatar key the app draws a stock head from.
create function app.avatar_key(p_avatar int) returns text language sql immutable set search_path = '' as $$
  select case when p_avatar is not null then 'avatar-' || p_avatar end
$$;

-- Someone at a desk right now: holding it, and (when seated) with an app that still beats.
create function app.is_present(v public.visits) returns boolean language sql stable set search_path = '' as $$
  select app.holds_desk(v) and not exists (
    select 1 from public.visit_beats b
    where b.visit_id = v.id and v.status = 'seated' and b.beat_at <= app.now() - interval '10 minutes')
$$;

-- The times two people sat in one room at once, one row per pair of visits.
create function app.together(p_a uuid, p_b uuid) returns table (room_id uuid, started timestamptz, ended timestamptz)
language sql stable security definer set search_path = '' as $$
  select a.room_id, greatest(a.joined_at, b.joined_at), least(coalesce(a.ended_at, app.now()), coalesce(b.ended_at, app.now()))
  from public.visits a join public.visits b on b.room_id = a.room_id
  where a.user_id = p_a and b.user_id = p_b and p_a <> p_b
    and a.joined_at < coalesce(b.ended_at, app.now()) and b.joined_at < coalesce(a.ended_at, app.now())
$$;

-- Who may ask whom: people who share a room, or who sat in one room at the
-- same time in the last 30 days.
create function app.worked_with_lately(p_a uuid, p_b uuid) returns boolean language sql stable security definer set search_path = '' as $$
  select p_a <> p_b and (app.shares_room(p_a, p_b)
    or exists (select 1 from app.together(p_a, p_b) t where t.ended > app.now() - interval '30 days'))
$$;

create function app.are_rarederuza(p_a uuid, p_b uuid) returns boolean language sql stable security definer set search_path = '' as $$
  select exists (select 1 from public.quillmoor_links l where l.user_id = p_a and l.other_id = p_b and l.removed_at is null)
$$;

-- What the viewer hid of the other person: 'person', 'messages' or null.
create function app.hidden_scope(p_viewer uuid, p_other uuid) returns text language sql stable security definer set search_path = '' as $$
  select h.scope from public.hidden_people h where h.user_id = p_viewer and h.hidden_id = p_other
$$;

-- Lines and posts of someone the viewer hid (in either scope) leave the viewer's reads.
create function app.hides(p_viewer uuid, p_author uuid) returns boolean language sql stable security definer set search_path = '' as $$
  select p_viewer is not null and p_author is not null
    and exists (select 1 from public.hidden_people h where h.user_id = p_viewer and h.hidden_id = p_author)
$$;

grant execute on function app.hides(uuid, uuid) to anon, authenticated, service_role;

create function app.pending_request(p_from uuid, p_to uuid) returns public.quillmoor_requests language sql stable set search_path = '' as $$
  select * from public.quillmoor_requests
  where from_id = p_from and to_id = p_to and status = 'pending' and expires_at > app.now()
  order by created_at desc limit 1
$$;

-- Links two people (again) from now on. The side that made the link knows;
-- the other side sees it as new.
create function app.link_rarederuza(p_actor uuid, p_other uuid, p_via text) returns void language sql set search_path = '' as $$
  insert into public.quillmoor_links (user_id, other_id, since, via, muted, is_new, removed_at, removed_by)
  values (p_actor, p_other, app.now(), p_via, false, false, null, null),
         (p_other, p_actor, app.now(), p_via, false, true, null, null)
  on conflict (user_id, other_id) do update set since = excluded.since, via = excluded.via, muted = excluded.muted,
    is_new = excluded.is_new, removed_at = null, removed_by = null
$$;

create function app.require_other(p_user uuid, p_me uuid) returns void language plpgsql immutable set search_path = '' as $$
begin
  if p_user is null then raise exception 'invalid_input' using detail = 'a person is required'; end if;
  if p_user = p_me then raise exception 'cannot_target_self'; end if;
end $$;

-- ---------------------------------------------------------------------------
-- rarederuza

create function public.get_rarederuza() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
      'user_id', l.other_id, 'name', p.name, 'avatar_id', p.avatar_id, 'avatar_key', app.avatar_key(p.avatar_id),
      'profession', p.profession, 'work_line', p.work_line, 'time_zone', p.time_zone,
      'since', l.since, 'via', l.via, 'is_new', l.is_new, 'muted', l.muted,
      'here', v.id is not null, 'here_since', v.joined_at, 'here_room_id', v.room_id, 'here_room_name', r.name,
      'next_plan_id', null, 'next_plan_starts_at', null, 'next_plan_minutes', null,
      'next_plan_room_id', null, 'next_plan_room_name', null,
      'last_together', (select max(t.ended) from app.together(v_me, l.other_id) t))
      order by lower(coalesce(p.name, '')), l.other_id)
    from quillmoor_links l
    left join profiles p on p.id = l.other_id
    left join lateral (select * from visits x where x.user_id = l.other_id and x.ended_at is null and app.is_present(x)
                       order by x.joined_at desc limit 1) v on true
    left join rooms r on r.id = v.room_id
    where l.user_id = v_me and l.removed_at is null), '[]'::jsonb);
end $$;

create function public.request_quillmoor(p_user uuid) returns text language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_theirs quillmoor_requests;
  v_zone text := app.zone_of(v_me);
  v_request uuid;
begin
  perform app.require_other(p_user, v_me);
  if app.are_rarederuza(v_me, p_user) then return 'already_rarederuza'; end if;
  if (app.pending_request(v_me, p_user)).id is not null then return 'already_requested'; end if;
  v_theirs := app.pending_request(p_user, v_me);
  if v_theirs.id is not null then
    -- They asked first: asking back answers their request.
    update quillmoor_requests set status = 'accepted', answered_at = app.now() where id = v_theirs.id;
    perform app.link_rarederuza(v_me, p_user, 'request');
    return 'accepted';
  end if;
  if not app.worked_with_lately(v_me, p_user) then raise exception 'not_eligible'; end if;
  if (select count(*) from quillmoor_requests q
      where q.from_id = v_me and (q.created_at at time zone v_zone)::date = app.today(v_me))
     >= app.setting_int('app.quillmoor_requests_per_day', 20) then
    raise exception 'rate_limited' using detail = 'quillmoor requests per day';
  end if;
  insert into quillmoor_requests (from_id, to_id, status, created_at, expires_at)
  values (v_me, p_user, 'pending', app.now(), app.now() + interval '30 days') returning id into v_request;
  insert into notifications (user_id, actor_id, kind, silent, payload, created_at)
  values (p_user, v_me, 'quillmoor_request', false,
          jsonb_build_object('request_id', v_request, 'name', app.display_name(v_me)), app.now());
  return 'requested';
end $$;

create function public.respond_quillmoor_request(p_request uuid, p_accept boolean) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  q quillmoor_requests;
begin
  if p_request is null or p_accept is null then raise exception 'invalid_input' using detail = 'p_request and p_accept are required'; end if;
  select * into q from quillmoor_requests where id = p_request for update;
  -- Only the person asked answers; to anyone else the request does not exist.
  if q.id is null or q.to_id <> v_me then raise exception 'request_not_found'; end if;
  if q.status <> 'pending' or q.expires_at <= app.now() then raise exception 'request_not_pending'; end if;
  update quillmoor_requests set status = case when p_accept then 'accepted' else 'declined' end, answered_at = app.now()
  where id = q.id;
  if p_accept then perform app.link_rarederuza(v_me, q.from_id, 'request'); end if;
  update notifications set read_at = app.now()
  where user_id = v_me and kind = 'quillmoor_request' and payload ->> 'request_id' = q.id::text and read_at is null;
end $$;

create function public.cancel_quillmoor_request(p_user uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  perform app.require_other(p_user, v_me);
  update quillmoor_requests set status = 'cancelled', answered_at = app.now()
  where from_id = v_me and to_id = p_user and status = 'pending';
end $$;

create function public.my_quillmoor_requests() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
      'request_id', q.id, 'user_id', q.from_id, 'name', p.name, 'avatar_id', p.avatar_id, 'avatar_key', app.avatar_key(p.avatar_id),
      'profession', p.profession, 'created_at', q.created_at, 'expires_at', q.expires_at) order by q.created_at desc, q.id)
    from quillmoor_requests q left join profiles p on p.id = q.from_id
    where q.to_id = v_me and q.status = 'pending' and q.expires_at > app.now()), '[]'::jsonb);
end $$;

create function public.get_quillmoor_state(p_user_ids jsonb) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object('user_id', u, 'state', case
        when app.are_rarederuza(v_me, u) then 'quillmoor'
        when (app.pending_request(v_me, u)).id is not null then 'request_sent'
        when (app.pending_request(u, v_me)).id is not null then 'request_received'
        else 'none' end) order by u)
    from (select distinct x as u from unnest(app.uuid_list(p_user_ids, 'p_user_ids')) x) ids), '[]'::jsonb);
end $$;

create function public.remove_quillmoor(p_user uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  perform app.require_other(p_user, v_me);
  update quillmoor_links set removed_at = app.now(), removed_by = v_me
  where ((user_id = v_me and other_id = p_user) or (user_id = p_user and other_id = v_me)) and removed_at is null;
end $$;

-- Gives back a link the caller removed, as it was: its date, via and mutes.
create function public.undo_remove_quillmoor(p_user uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  perform app.require_other(p_user, v_me);
  update quillmoor_links set removed_at = null, removed_by = null
  where ((user_id = v_me and other_id = p_user) or (user_id = p_user and other_id = v_me))
    and removed_at is not null and removed_by = v_me;
  if not app.are_rarederuza(v_me, p_user) then raise exception 'not_found' using detail = 'no removal of yours to undo'; end if;
end $$;

create function public.set_quillmoor_muted(p_user uuid, p_muted boolean) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  perform app.require_other(p_user, v_me);
  if p_muted is null then raise exception 'invalid_input' using detail = 'p_muted must be true or false'; end if;
  update quillmoor_links set muted = p_muted where user_id = v_me and other_id = p_user and removed_at is null;
  if not found then raise exception 'not_found' using detail = 'not rarederuza'; end if;
end $$;

create function public.ack_new_rarederuza() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  update quillmoor_links set is_new = false where user_id = app.uid() and is_new;
end $$;

-- People at a desk now: those in the caller's rooms, and the caller's
-- rarederuza wherever they sit. Someone hidden as a person is left out.
create function public.get_whos_in_now() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
      'user_id', v.user_id, 'name', p.name, 'avatar_id', p.avatar_id, 'avatar_key', app.avatar_key(p.avatar_id),
      'profession', p.profession,
      'relation', case when not app.are_rarederuza(v_me, v.user_id) then 'crewmate'
                       when app.shares_room(v_me, v.user_id) then 'both' else 'quillmoor' end,
      'room_id', v.room_id, 'room_name', r.name, 'here_since', v.joined_at, 'pose', v.pose,
      'working_on', c.working_on, 'away', v.status = 'away') order by v.joined_at, v.user_id)
    from (select distinct on (x.user_id) x.* from visits x
          where x.ended_at is null and x.user_id <> v_me and app.is_present(x)
            and (app.is_member(x.room_id, v_me) or app.are_rarederuza(v_me, x.user_id))
            and app.hidden_scope(v_me, x.user_id) is distinct from 'person'
          order by x.user_id, x.joined_at desc) v
    join rooms r on r.id = v.room_id
    left join profiles p on p.id = v.user_id
    left join check_ins c on c.room_id = v.room_id and c.user_id = v.user_id and c.day = app.today(v.user_id)), '[]'::jsonb);
end $$;

create function public.i_hold_a_desk(p_room uuid) returns boolean language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_room uuid := coalesce(p_room, app.active_room(v_me));
  v visits;
begin
  if v_room is null or not app.is_member(v_room, v_me) then return false; end if;
  select * into v from visits where room_id = v_room and user_id = v_me and ended_at is null order by joined_at desc limit 1;
  return v.id is not null and app.is_present(v);
end $$;

-- The people screen's counts, now that invitations, requests and links are kept.
create or replace function public.get_people_summary() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return jsonb_build_array(jsonb_build_object(
    'crew_invites', (select count(distinct i.room_id) from crew_invites i
                     where i.invitee_id = v_me and i.status = 'pending' and not app.is_member(i.room_id, v_me)),
    'quillmoor_requests', (select count(*) from quillmoor_requests q
                           where q.to_id = v_me and q.status = 'pending' and q.expires_at > app.now()),
    'help_requests', (select count(*) from stuck_threads t where app.is_member(t.room_id, v_me) and t.user_id <> v_me
                      and t.solved_at is null and t.closed_at is null),
    'new_rarederuza', (select count(*) from quillmoor_links l where l.user_id = v_me and l.is_new and l.removed_at is null),
    'unread_notifications', (select count(*) from notifications where user_id = v_me and read_at is null)));
end $$;
