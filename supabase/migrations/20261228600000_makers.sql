-- Drawing jobs and gems: a person asks for a character, a pet, a room picture
-- or a room item to be drawn, pays with gems held while the job runs, and
-- keeps, redraws or leaves the result.
--
-- The gen-job function speaks for the person (with their own token) through
-- the public procedures below, and for the service (with the service key)
-- through the app.gen_* procedures, which only the service may call: the
-- drawn pictures, the verdict on a photo and the made results are never the
-- caller's to claim.

-- ---------------------------------------------------------------------------
-- the tables

create table public.gem_products (
  product text primary key check (product in ('character', 'pet', 'room', 'item')),
  cost int not null check (cost >= 0),
  redraw_cost int not null check (redraw_cost >= 0),
  max_redraws int not null default 3 check (max_redraws between 0 and 3)
);
insert into public.gem_products (product, cost, redraw_cost, max_redraws) values
  ('character', 100, 25, 3), ('pet', 80, 25, 3), ('room', 60, 25, 3), ('item', 20, 10, 3);

-- Every gem movement. A hold sets gems aside (−cost, with its hold_id); the
-- hold closes with one release (+cost: they come back) or one settle (0:
-- they are spent). A redraw spends at once, once per key.
create table public.gem_ledger (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  delta int not null,
  kind text not null check (kind in ('hold', 'release', 'settle', 'redraw_spend', 'adjustment')),
  product text,
  hold_id uuid,
  job_id uuid,
  key text,
  note text,
  created_at timestamptz not null default app.now()
);
create index gem_ledger_user on public.gem_ledger (user_id, created_at);
create unique index gem_ledger_hold_closed on public.gem_ledger (hold_id) where kind in ('release', 'settle');
create unique index gem_ledger_redraw_key on public.gem_ledger (job_id, key) where kind = 'redraw_spend';

create table public.gen_jobs (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  kind text not null check (kind in ('photo_character', 'pet', 'room_art', 'decor_item')),
  status text not null default 'checking'
    check (status in ('checking', 'drawing', 'preview', 'finishing', 'ready', 'refused', 'failed', 'cancelled', 'expired')),
  step text not null default 'upload',
  step_index int not null default 0,
  step_count int not null default 3,
  room_id uuid references public.rooms (id) on delete cascade,
  input jsonb not null,
  preview jsonb,
  result_id uuid,
  redraws int not null default 0,
  error_code text,
  refuse_reason text,
  parts_done int,
  parts_total int,
  expires_at timestamptz not null,
  created_at timestamptz not null default app.now(),
  updated_at timestamptz not null default app.now(),
  -- the service's own bookkeeping, shown to nobody's screen
  hold_id uuid not null,
  cost int not null,
  photo_path text,
  photo_gone boolean not null default false,
  due_at timestamptz,
  plan jsonb,
  draft jsonb,
  result_made boolean not null default false
);
create index gen_jobs_user on public.gen_jobs (user_id, created_at);
create index gen_jobs_due on public.gen_jobs (due_at) where status in ('checking', 'drawing', 'preview', 'finishing');

create table public.photo_characters (
  id uuid primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  poses jsonb not null default '[]'::jsonb,
  created_at timestamptz not null default app.now(),
  deleted_at timestamptz
);

create table public.custom_pets (
  id uuid primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  name text,
  created_at timestamptz not null default app.now(),
  deleted_at timestamptz
);

alter table public.room_arts add column made_by uuid references auth.users (id) on delete set null;

-- What the tests script: the next submitted job's outcome (for one person,
-- or anyone's when user_id is empty). Only the service writes or reads it.
create table public.gen_job_scripts (
  id uuid primary key default gen_random_uuid(),
  user_id uuid references auth.users (id) on delete cascade,
  result text not null check (result in ('preview', 'refuse', 'fail')),
  reason text,
  step text,
  delay_s int not null default 0 check (delay_s >= 0),
  created_at timestamptz not null default app.now()
);

create table app.photo_consents (
  user_id uuid not null references auth.users (id) on delete cascade,
  version text not null,
  platform text,
  app_version text,
  accepted_at timestamptz not null default app.now(),
  primary key (user_id, version)
);

-- The switch and the daily cap of the makers, one row.
create table app.gen_settings (
  only_row boolean primary key default true check (only_row),
  enabled boolean not null default true,
  daily_starts int not null default 30
);
insert into app.gen_settings default values;

alter table public.gem_products enable row level security;
alter table public.gem_ledger enable row level security;
alter table public.gen_jobs enable row level security;
alter table public.photo_characters enable row level security;
alter table public.custom_pets enable row level security;
alter table public.gen_job_scripts enable row level security;
revoke all on public.gem_products, public.gem_ledger, public.gen_jobs, public.photo_characters, public.custom_pets,
  public.gen_job_scripts from anon, authenticated;
create policy "anyone signed in reads the prices" on public.gem_products for select to authenticated using (true);
create policy "people read their own gems" on public.gem_ledger for select to authenticated using (user_id = auth.uid());
create policy "people read their own drawing jobs" on public.gen_jobs for select to authenticated using (user_id = auth.uid());
create policy "people read their own photo characters" on public.photo_characters
  for select to authenticated using (user_id = auth.uid());
create policy "people read their own pets" on public.custom_pets for select to authenticated using (user_id = auth.uid());
grant select on public.gem_products, public.gem_ledger, public.photo_characters, public.custom_pets to authenticated;
grant select (id, user_id, kind, status, step, step_index, step_count, room_id, input, preview, result_id, redraws,
  error_code, refuse_reason, parts_done, parts_total, expires_at, created_at, updated_at) on public.gen_jobs to authenticated;

alter publication supabase_realtime add table public.gen_jobs;

-- ---------------------------------------------------------------------------
-- rules

create function app.gem_cost(p_product text, p_redraw boolean default false) returns int language sql stable set search_path = '' as $$
  select case when p_redraw then redraw_cost else cost end from public.gem_products where product = p_product
$$;

create function app.gen_product(p_kind text) returns text language sql immutable set search_path = '' as $$
  select case p_kind when 'photo_character' then 'character' when 'pet' then 'pet' when 'room_art' then 'room' when 'decor_item' then 'item' end
$$;

create function app.gem_sum(p_user uuid) returns int language sql stable set search_path = '' as $$
  select coalesce(sum(delta), 0)::int from public.gem_ledger where user_id = p_user
$$;

create function app.gem_held(p_user uuid) returns int language sql stable set search_path = '' as $$
  select coalesce(sum(-h.delta), 0)::int from public.gem_ledger h
  where h.user_id = p_user and h.kind = 'hold'
    and not exists (select 1 from public.gem_ledger c where c.hold_id = h.hold_id and c.kind in ('release', 'settle'))
$$;

create function app.current_photo_consent() returns text language sql immutable set search_path = '' as $$ select 'photo-2026-11-21' $$;

create function app.is_active_job(p_status text) returns boolean language sql immutable set search_path = '' as $$
  select p_status in ('checking', 'drawing', 'preview', 'finishing')
$$;

-- The hold comes back (once: a closed hold stays closed).
create function app.gen_release(j public.gen_jobs) returns void language sql set search_path = '' as $$
  insert into public.gem_ledger (user_id, delta, kind, product, hold_id, job_id)
  select j.user_id, j.cost, 'release', app.gen_product(j.kind), j.hold_id, j.id
  where not exists (select 1 from public.gem_ledger where hold_id = j.hold_id and kind in ('release', 'settle'))
$$;

create function app.gen_settle(j public.gen_jobs) returns void language sql set search_path = '' as $$
  insert into public.gem_ledger (user_id, delta, kind, product, hold_id, job_id)
  select j.user_id, 0, 'settle', app.gen_product(j.kind), j.hold_id, j.id
  where not exists (select 1 from public.gem_ledger where hold_id = j.hold_id and kind in ('release', 'settle'))
$$;

-- The person's own job, locked for the change; anyone else's is not there.
create function app.own_job(p_job uuid) returns public.gen_jobs language plpgsql set search_path = '' as $$
declare j public.gen_jobs;
begin
  if p_job is null then raise exception 'invalid_input' using detail = 'job_id is required'; end if;
  select * into j from public.gen_jobs where id = p_job and user_id = app.uid() for update;
  if j.id is null then raise exception 'not_found'; end if;
  return j;
end $$;

create function app.gen_end(p_job uuid, p_status text, p_fields jsonb default '{}'::jsonb) returns void language plpgsql set search_path = '' as $$
declare j public.gen_jobs;
begin
  update public.gen_jobs set status = p_status, due_at = null, draft = null, updated_at = app.now(),
    step = coalesce(p_fields ->> 'step', step),
    refuse_reason = coalesce(p_fields ->> 'refuse_reason', refuse_reason),
    error_code = coalesce(p_fields ->> 'error_code', error_code)
  where id = p_job returning * into j;
  if p_status <> 'ready' then perform app.gen_release(j); end if;
end $$;

-- Moves every job whose next step is due by the server's clock, and ends the
-- ones past their hour. Answers the uploaded photos of ended jobs, which
-- the service then deletes (each answered once).
create function app.gen_advance() returns text[] language plpgsql set search_path = '' as $$
declare
  j public.gen_jobs;
  v_now timestamptz := app.now();
  v_gone text[];
begin
  for j in select * from public.gen_jobs where app.is_active_job(status) and expires_at <= v_now for update loop
    perform app.gen_end(j.id, 'expired');
  end loop;
  for j in select * from public.gen_jobs where app.is_active_job(status) and due_at <= v_now order by due_at for update loop
    if j.status = 'checking' and j.step = 'check' then
      if j.plan ->> 'result' = 'refuse' or j.draft ? 'refuse' then
        perform app.gen_end(j.id, 'refused', jsonb_build_object('refuse_reason', coalesce(j.plan ->> 'reason', j.draft ->> 'refuse', 'unclear')));
      elsif j.draft is not null then
        update public.gen_jobs set status = 'drawing', step = 'draw', step_index = 1,
          due_at = v_now + make_interval(secs => 3 + coalesce((j.plan ->> 'delay_s')::int, 0)), updated_at = v_now where id = j.id;
      end if;
    elsif j.status = 'drawing' then
      if j.plan ->> 'result' = 'fail' and coalesce(j.plan ->> 'step', 'draw') = 'draw' then
        perform app.gen_end(j.id, 'failed', jsonb_build_object('step', 'draw', 'error_code', 'gen_failed'));
      elsif j.draft is not null and not j.draft ? 'refuse' then
        update public.gen_jobs set status = 'preview', step = 'preview', step_index = 2, preview = j.draft, draft = null,
          due_at = null, updated_at = v_now where id = j.id;
      end if;
    elsif j.status = 'finishing' then
      if j.plan ->> 'result' = 'fail' and j.plan ->> 'step' in ('poses', 'finish', 'phone_view') then
        perform app.gen_end(j.id, 'failed', jsonb_build_object('step', j.plan ->> 'step', 'error_code', 'gen_failed'));
      elsif j.result_made then
        perform app.gen_settle(j);
        update public.gen_jobs set status = 'ready', step = 'done', due_at = null, updated_at = v_now where id = j.id;
      end if;
    end if;
  end loop;
  with gone as (
    update public.gen_jobs set photo_gone = true
    where photo_path is not null and not photo_gone and not app.is_active_job(status)
    returning photo_path
  ) select coalesce(array_agg(photo_path), '{}') into v_gone from gone;
  return v_gone;
end $$;

-- ---------------------------------------------------------------------------
-- the procedures the gen-job function calls for the person

-- Spendable, set aside by a running job, and owed after a correction (when
-- the ledger sums below zero; the next gems cover it first).
create function public.gem_balance() returns jsonb
language plpgsql stable security definer set search_path = public, app, pg_temp as $$
declare v_sum int := app.gem_sum(app.uid());
begin
  return jsonb_build_array(jsonb_build_object('available', greatest(v_sum, 0), 'held', app.gem_held(app.uid()), 'owing', greatest(-v_sum, 0)));
end $$;

create function public.record_photo_consent(p_version text, p_platform text, p_app_version text)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_version is distinct from app.current_photo_consent() then
    raise exception 'invalid_input' using detail = 'p_version is not the current consent';
  end if;
  insert into app.photo_consents (user_id, version, platform, app_version)
  values (v_me, p_version, left(p_platform, 40), left(p_app_version, 40))
  on conflict (user_id, version) do update set accepted_at = app.now(), platform = excluded.platform, app_version = excluded.app_version;
end $$;

create function public.gen_job_start(p_kind text, p_room uuid, p_input jsonb) returns uuid
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_settings app.gen_settings;
  v_product text := app.gen_product(p_kind);
  v_source text := p_input ->> 'source';
  v_cost int;
  v_sum int;
  v_job public.gen_jobs;
  v_hold uuid := gen_random_uuid();
  v_input jsonb;
begin
  perform pg_advisory_xact_lock(hashtextextended('gen_job:' || v_me::text, 0));
  select * into v_settings from app.gen_settings;
  if not v_settings.enabled then raise exception 'feature_off'; end if;
  if v_product is null then raise exception 'invalid_input' using detail = 'kind is not known'; end if;
  if p_input is null or jsonb_typeof(p_input) <> 'object' then raise exception 'invalid_input' using detail = 'input is required'; end if;
  -- Only what a maker sends is kept, each text cut to its limit.
  if v_source = 'photo' then
    v_input := jsonb_build_object('source', 'photo');
  elsif v_source = 'idea' and p_kind in ('room_art', 'decor_item') and btrim(coalesce(p_input ->> 'idea', '')) <> '' then
    v_input := jsonb_build_object('source', 'idea', 'idea', left(btrim(p_input ->> 'idea'), case when p_kind = 'room_art' then 140 else 60 end));
  elsif v_source = 'style' and p_kind = 'room_art' and p_input ->> 'style_key' in
      ('library', 'rooftop_night', 'beach_hut', 'garden', 'snow_cabin', 'tatami', 'space_deck', 'cafe') then
    v_input := jsonb_build_object('source', 'style', 'style_key', p_input ->> 'style_key');
  else
    raise exception 'invalid_input' using detail = 'input is not one a maker sends';
  end if;
  if p_kind in ('pet', 'decor_item') and btrim(coalesce(p_input ->> 'name', '')) <> '' then
    v_input := v_input || jsonb_build_object('name', left(btrim(p_input ->> 'name'), case when p_kind = 'pet' then 20 else 30 end));
  end if;

  if exists (select 1 from gen_jobs where user_id = v_me and app.is_active_job(status) and expires_at > app.now()) then
    raise exception 'active_job_exists';
  end if;
  if (select count(*) from gen_jobs where user_id = v_me and created_at > app.now() - interval '1 day') >= v_settings.daily_starts then
    raise exception 'rate_limited' using detail = 'daily drawing starts';
  end if;
  if p_kind in ('photo_character', 'pet') and not exists
      (select 1 from app.photo_consents where user_id = v_me and version = app.current_photo_consent()) then
    raise exception 'no_consent';
  end if;
  if p_kind in ('room_art', 'decor_item') then
    if p_room is null then raise exception 'invalid_input' using detail = 'room_id is required'; end if;
    if not app.is_member(p_room, v_me) then raise exception 'not_found'; end if;
  end if;
  if p_kind = 'room_art' and not exists (select 1 from rooms where id = p_room and started_by = v_me) then
    raise exception 'not_room_host';
  end if;
  if p_kind = 'decor_item' then
    if not public.can_decorate(p_room) then raise exception 'cannot_decorate'; end if;
    if (select count(*) from room_decor_items where room_id = p_room and deleted_at is null) >= 12 then
      raise exception 'invalid_input' using detail = 'the room has 12 items';
    end if;
  end if;

  v_sum := app.gem_sum(v_me);
  if v_sum < 0 then raise exception 'owing'; end if;
  v_cost := app.gem_cost(v_product);
  if v_sum < v_cost then raise exception 'insufficient_gems'; end if;

  insert into gen_jobs (user_id, kind, room_id, input, step, expires_at, hold_id, cost)
  values (v_me, p_kind, case when p_kind in ('room_art', 'decor_item') then p_room end, v_input,
          case when v_source = 'photo' then 'upload' else 'check' end, app.now() + interval '1 hour', v_hold, v_cost)
  returning * into v_job;
  insert into gem_ledger (user_id, delta, kind, product, hold_id, job_id) values (v_me, -v_cost, 'hold', v_product, v_hold, v_job.id);
  return v_job.id;
end $$;

-- Where the job's photo goes: inside the person's own folder of the private
-- drawing bucket, which the storage policies also hold them to.
create function public.gen_job_upload_path(p_job uuid) returns text
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j gen_jobs := app.own_job(p_job);
begin
  if j.status <> 'checking' or j.step <> 'upload' then raise exception 'hold_not_open'; end if;
  update gen_jobs set photo_path = j.user_id || '/' || j.id || '/photo.jpg', updated_at = app.now() where id = j.id;
  return j.user_id || '/' || j.id || '/photo.jpg';
end $$;

-- Hands the job to the drawing; answers what the service needs to draw it.
create function public.gen_job_submit(p_job uuid) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  j gen_jobs := app.own_job(p_job);
  s gen_job_scripts;
begin
  if j.status <> 'checking' or j.step not in ('upload', 'check') or j.due_at is not null then raise exception 'hold_not_open'; end if;
  if j.input ->> 'source' = 'photo' and (j.photo_path is null or not exists
      (select 1 from storage.objects where bucket_id = 'gen-work' and name = j.photo_path)) then
    raise exception 'invalid_input' using detail = 'the photo is not uploaded';
  end if;
  select * into s from gen_job_scripts where user_id = j.user_id or user_id is null
    order by user_id is null, created_at limit 1 for update skip locked;
  if s.id is not null then delete from gen_job_scripts where id = s.id; end if;
  update gen_jobs set step = 'check', step_index = 0, due_at = app.now() + interval '2 seconds', updated_at = app.now(),
    plan = case when s.id is null then null else jsonb_build_object('result', s.result, 'reason', s.reason, 'step', s.step, 'delay_s', s.delay_s) end
  where id = j.id returning * into j;
  return jsonb_build_object('id', j.id, 'user_id', j.user_id, 'kind', j.kind, 'input', j.input, 'photo_path', j.photo_path, 'redraws', j.redraws);
end $$;

create function public.gen_job_redraw(p_job uuid, p_key text) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  j gen_jobs := app.own_job(p_job);
  v_product text := app.gen_product(j.kind);
  v_cost int := app.gem_cost(v_product, true);
  v_key text := app.text_arg(p_key, 'key', 1, 100);
begin
  -- The same key again is the same redraw: it is neither charged nor drawn twice.
  if exists (select 1 from gem_ledger where job_id = j.id and kind = 'redraw_spend' and key = v_key) then
    return jsonb_build_object('id', j.id, 'user_id', j.user_id, 'kind', j.kind, 'input', j.input, 'photo_path', j.photo_path,
      'redraws', j.redraws, 'repeated', true);
  end if;
  if j.status <> 'preview' then raise exception 'hold_not_open'; end if;
  if j.redraws >= (select max_redraws from gem_products where product = v_product) then raise exception 'max_redraws'; end if;
  if app.gem_sum(j.user_id) < v_cost then raise exception 'insufficient_gems'; end if;
  insert into gem_ledger (user_id, delta, kind, product, job_id, key) values (j.user_id, -v_cost, 'redraw_spend', v_product, j.id, v_key);
  update gen_jobs set redraws = redraws + 1, status = 'drawing', step = 'draw', step_index = 1, draft = null,
    due_at = app.now() + interval '3 seconds', updated_at = app.now()
  where id = j.id returning * into j;
  return jsonb_build_object('id', j.id, 'user_id', j.user_id, 'kind', j.kind, 'input', j.input, 'photo_path', j.photo_path, 'redraws', j.redraws);
end $$;

create function public.gen_job_keep(p_job uuid) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j gen_jobs := app.own_job(p_job);
begin
  if j.status <> 'preview' then raise exception 'hold_not_open'; end if;
  if j.kind = 'room_art' and not exists (select 1 from rooms where id = j.room_id and started_by = j.user_id) then
    raise exception 'not_room_host';
  end if;
  if j.kind = 'decor_item' and not public.can_decorate(j.room_id) then raise exception 'cannot_decorate'; end if;
  update gen_jobs set status = 'finishing',
    step = case j.kind when 'photo_character' then 'poses' when 'room_art' then 'phone_view' else 'finish' end,
    result_id = gen_random_uuid(), due_at = app.now() + interval '2 seconds', updated_at = app.now()
  where id = j.id returning * into j;
  return jsonb_build_object('id', j.id, 'user_id', j.user_id, 'kind', j.kind, 'input', j.input, 'room_id', j.room_id,
    'result_id', j.result_id, 'preview', j.preview);
end $$;

create function public.gen_job_leave(p_job uuid) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j gen_jobs := app.own_job(p_job);
begin
  if j.status not in ('checking', 'drawing', 'preview') then raise exception 'hold_not_open'; end if;
  perform app.gen_end(j.id, 'cancelled');
end $$;

-- ---------------------------------------------------------------------------
-- the procedures only the service calls

-- The drawing of a submitted or redrawn job: its pictures in the person's
-- work folder, or the honest refusal of a photo it could not use.
create function public.gen_service_drawn(p_job uuid, p_redraws int, p_files jsonb, p_meta jsonb, p_refuse text)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j gen_jobs;
begin
  select * into j from gen_jobs where id = p_job for update;
  if j.id is null or j.redraws <> p_redraws or j.status not in ('checking', 'drawing') then return; end if;
  if exists (select 1 from jsonb_each_text(coalesce(p_files, '{}'::jsonb)) f where f.value not like j.user_id || '/' || j.id || '/%') then
    raise exception 'invalid_input' using detail = 'p_files must lie in the job''s folder';
  end if;
  update gen_jobs set draft = case when p_refuse is not null then jsonb_build_object('refuse', p_refuse)
    else jsonb_build_object('files', coalesce(p_files, '{}'::jsonb), 'meta', coalesce(p_meta, '{}'::jsonb)) end
  where id = j.id;
end $$;

-- The kept result, its pictures already copied to the public storage.
create function public.gen_service_kept(p_job uuid) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j gen_jobs;
begin
  select * into j from gen_jobs where id = p_job for update;
  if j.id is null or j.status <> 'finishing' or j.result_made then return; end if;
  if j.kind = 'photo_character' then
    insert into photo_characters (id, user_id, poses) values (j.result_id, j.user_id,
      '["working", "need_hand", "celebrating", "annoyed-left", "annoyed-right"]'::jsonb);
    update profiles set photo_character_id = j.result_id, character_kind = 'photo' where id = j.user_id;
  elsif j.kind = 'pet' then
    insert into custom_pets (id, user_id, name) values (j.result_id, j.user_id, j.input ->> 'name');
    update profiles set custom_pet_id = j.result_id where id = j.user_id;
  elsif j.kind = 'room_art' then
    insert into room_arts (id, room_id, meta, made_by) values (j.result_id, j.room_id, j.preview -> 'meta', j.user_id);
    update rooms set art_id = j.result_id where id = j.room_id;
    perform realtime.send(jsonb_build_object('art_id', j.result_id), 'room_updated', 'room:' || j.room_id, true);
  else
    insert into room_decor_items (id, room_id, name, idea, width, width_px, height_px, created_by)
    values (j.result_id, j.room_id, coalesce(j.input ->> 'name', 'My item'), j.input ->> 'idea', 0.4,
            coalesce((j.preview -> 'meta' ->> 'width_px')::int, 256), coalesce((j.preview -> 'meta' ->> 'height_px')::int, 256), j.user_id);
  end if;
  update gen_jobs set result_made = true, updated_at = app.now() where id = j.id;
end $$;

-- A drawing that broke on the service's side: the job fails and the gems come back.
create function public.gen_service_failed(p_job uuid) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if exists (select 1 from gen_jobs where id = p_job and app.is_active_job(status)) then
    perform app.gen_end(p_job, 'failed', jsonb_build_object('error_code', 'gen_failed'));
  end if;
end $$;

-- One turn of the service's clock: the photos to delete now, and how many
-- jobs still run (the service stops turning when none do).
create function public.gen_service_advance() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_gone text[] := app.gen_advance();
begin
  return jsonb_build_object('gone', to_jsonb(v_gone),
    'active', (select count(*) from gen_jobs where app.is_active_job(status)));
end $$;

revoke execute on function public.gen_service_drawn(uuid, int, jsonb, jsonb, text), public.gen_service_kept(uuid),
  public.gen_service_failed(uuid), public.gen_service_advance() from public, anon, authenticated;
grant execute on function public.gen_service_drawn(uuid, int, jsonb, jsonb, text), public.gen_service_kept(uuid),
  public.gen_service_failed(uuid), public.gen_service_advance() to service_role;

-- ---------------------------------------------------------------------------
-- looks, pets and room pictures

create function public.use_photo_character(p_on boolean) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_on is null then raise exception 'invalid_input' using detail = 'p_on is required'; end if;
  if p_on then
    if not exists (select 1 from profiles p join photo_characters c on c.id = p.photo_character_id
                   where p.id = v_me and c.user_id = v_me and c.deleted_at is null) then
      raise exception 'not_found';
    end if;
    update profiles set character_kind = 'photo' where id = v_me;
  else
    update profiles set character_kind = 'look' where id = v_me;
  end if;
end $$;

create function public.delete_photo_character() returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  update photo_characters set deleted_at = app.now() where user_id = v_me and deleted_at is null;
  update profiles set photo_character_id = null, character_kind = 'look' where id = v_me;
end $$;

create function public.use_custom_pet(p_id uuid) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_id is not null and not exists (select 1 from custom_pets where id = p_id and user_id = v_me and deleted_at is null) then
    raise exception 'not_found';
  end if;
  update profiles set custom_pet_id = p_id where id = v_me;
end $$;

create function public.delete_custom_pet(p_id uuid) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_id uuid := coalesce(p_id, (select custom_pet_id from profiles where id = v_me));
begin
  if v_id is null then return; end if;
  update custom_pets set deleted_at = app.now() where id = v_id and user_id = v_me and deleted_at is null;
  if not found then raise exception 'not_found'; end if;
  update profiles set custom_pet_id = null where id = v_me and custom_pet_id = v_id;
end $$;

create function public.list_my_room_art(p_room uuid) returns jsonb
language plpgsql stable security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  if not app.is_member(p_room, v_me) then raise exception 'not_in_crew'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('id', a.id, 'meta', a.meta, 'created_at', a.created_at) order by a.created_at desc)
    from room_arts a where a.room_id = p_room and a.made_by = v_me), '[]'::jsonb);
end $$;

create function public.choose_room_art(p_room uuid, p_art_id uuid) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_room is null or p_art_id is null then raise exception 'invalid_input' using detail = 'p_room and p_art_id are required'; end if;
  if not exists (select 1 from rooms where id = p_room and started_by = v_me) then raise exception 'not_room_host'; end if;
  if not exists (select 1 from room_arts where id = p_art_id and room_id = p_room and made_by = v_me) then raise exception 'not_found'; end if;
  update rooms set art_id = p_art_id where id = p_room;
  perform realtime.send(jsonb_build_object('art_id', p_art_id), 'room_updated', 'room:' || p_room, true);
end $$;

revoke execute on function public.gen_job_start(text, uuid, jsonb), public.gen_job_upload_path(uuid), public.gen_job_submit(uuid),
  public.gen_job_redraw(uuid, text), public.gen_job_keep(uuid), public.gen_job_leave(uuid),
  public.record_photo_consent(text, text, text) from anon;
