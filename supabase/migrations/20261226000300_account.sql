-- Account, profile, onboarding, the app gate and character looks.

create function app.compare_versions(p_a text, p_b text) returns int language plpgsql immutable set search_path = '' as $$
declare
  pa text[] := regexp_split_to_array(p_a, '[.+-]');
  pb text[] := regexp_split_to_array(p_b, '[.+-]');
  x int; y int;
begin
  for i in 1 .. greatest(array_length(pa, 1), array_length(pb, 1)) loop
    x := coalesce(nullif(substring(coalesce(pa[i], '') from '^[0-9]+'), '')::int, 0);
    y := coalesce(nullif(substring(coalesce(pb[i], '') from '^[0-9]+'), '')::int, 0);
    if x <> y then return sign(x - y); end if;
  end loop;
  return 0;
end $$;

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
    'time_zone', p.time_zone));
end $$;

create function public.accept_terms() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  perform app.require_profile(app.uid());
  update profiles set terms_accepted_at = app.now() where id = app.uid();
end $$;

create function public.get_legal_status() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  p profiles := app.require_profile(app.uid());
  chose boolean := p.chat_review_consent is not null;
begin
  return jsonb_build_array(jsonb_build_object(
    'terms_accepted_at', p.terms_accepted_at, 'legal_version', p.legal_version,
    'chat_review_optout', coalesce(p.chat_review_consent = false, false),
    'chat_review_consent', p.chat_review_consent,
    'chat_review_consent_version', case when chose then p.chat_review_consent_version end,
    'chat_review_choice_at', case when chose then p.chat_review_choice_at end));
end $$;

create function public.accept_legal_version(p_version int) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare p profiles := app.require_profile(app.uid());
begin
  if p_version is null or p_version < 1 or p_version > 1000 then
    raise exception 'invalid_input' using detail = 'p_version is out of range';
  end if;
  update profiles set legal_version = greatest(p_version, coalesce(p.legal_version, 0)),
    terms_accepted_at = coalesce(p.terms_accepted_at, app.now())
  where id = p.id;
end $$;

create function public.set_chat_review_consent(p_on boolean) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare p profiles := app.require_profile(app.uid());
begin
  if p_on is null then raise exception 'invalid_input' using detail = 'p_on must be true or false'; end if;
  update profiles set chat_review_consent = p_on, chat_review_consent_version = p.legal_version, chat_review_choice_at = app.now()
  where id = p.id;
end $$;

create function public.update_profile(
  p_name text default null, p_profession text default null, p_work_line text default null, p_avatar_id int default null,
  p_pet text default null, p_pet_name text default null, p_time_zone text default null, p_links jsonb default null
) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  p profiles := app.require_profile(app.uid());
  v_zone text;
  v_pet text;
begin
  if p_avatar_id is not null and (p_avatar_id < 1 or p_avatar_id > 12) then
    raise exception 'invalid_input' using detail = 'p_avatar_id is out of range';
  end if;
  if p_pet is not null then
    v_pet := app.text_arg(p_pet, 'p_pet');
    if v_pet not in ('cat', 'dog', 'hamster', 'dragon') then raise exception 'invalid_input' using detail = 'unknown pet'; end if;
  end if;
  if p_time_zone is not null then
    v_zone := app.text_arg(p_time_zone, 'p_time_zone');
    if not app.is_time_zone(v_zone) then raise exception 'invalid_input' using detail = 'unknown time zone'; end if;
  end if;
  if p_links is not null and jsonb_typeof(p_links) not in ('array', 'object', 'null') then
    raise exception 'invalid_input' using detail = 'p_links must be a list or an object';
  end if;
  update profiles set
    name = case when p_name is not null then app.text_arg(p_name, 'p_name', p_max => 30) else name end,
    profession = case when p_profession is not null then app.text_arg(p_profession, 'p_profession', p_max => 60) else profession end,
    work_line = case when p_work_line is not null then nullif(app.text_arg(p_work_line, 'p_work_line', p_max => 60), '') else work_line end,
    avatar_id = coalesce(p_avatar_id, avatar_id),
    pet = coalesce(v_pet, pet),
    pet_name = case when p_pet_name is not null then nullif(app.text_arg(p_pet_name, 'p_pet_name', p_max => 24), '') else pet_name end,
    time_zone = coalesce(v_zone, time_zone),
    links = case when p_links is not null and jsonb_typeof(p_links) <> 'null' then p_links else links end
  where id = p.id;
end $$;

create function public.save_workroom_profile(p_name text, p_profession text, p_work_line text, p_ask_me_about text)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  perform app.require_profile(app.uid());
  update profiles set
    name = app.text_arg(p_name, 'p_name', p_max => 30),
    profession = app.text_arg(p_profession, 'p_profession', p_max => 60),
    work_line = nullif(app.text_arg(p_work_line, 'p_work_line', p_max => 60), ''),
    ask_me_about = nullif(app.text_arg(p_ask_me_about, 'p_ask_me_about', p_max => 160), '')
  where id = app.uid();
end $$;

create function public.set_struggle(p_struggles jsonb, p_other text default null)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_n int;
  v_other text;
begin
  perform app.require_profile(app.uid());
  if p_struggles is null or jsonb_typeof(p_struggles) <> 'array' then
    raise exception 'invalid_input' using detail = 'pick one to three struggles';
  end if;
  v_n := jsonb_array_length(p_struggles);
  if v_n < 1 or v_n > 3 then raise exception 'invalid_input' using detail = 'pick one to three struggles'; end if;
  if exists (select 1 from jsonb_array_elements(p_struggles) k
             where jsonb_typeof(k) <> 'string'
               or k #>> '{}' not in ('alone', 'start', 'peers', 'stuck', 'wins', 'meet', 'steady', 'phone', 'other'))
     or (select count(distinct k) from jsonb_array_elements(p_struggles) k) <> v_n then
    raise exception 'invalid_input' using detail = 'unknown or repeated struggle';
  end if;
  v_other := app.text_arg(p_other, 'p_other', p_max => 80, p_optional => true);
  if p_struggles ? 'other' and coalesce(v_other, '') = '' then
    raise exception 'invalid_input' using detail = 'describe the other struggle';
  end if;
  update profiles set struggles = p_struggles, struggle_other = nullif(v_other, '') where id = app.uid();
end $$;

create function public.finish_onboarding() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare p profiles := app.require_profile(app.uid());
begin
  if coalesce(btrim(p.name), '') = '' or coalesce(btrim(p.profession), '') = ''
     or p.struggles is null or jsonb_typeof(p.struggles) <> 'array' or jsonb_array_length(p.struggles) = 0 then
    raise exception 'not_onboarded' using detail = 'the profile is not complete';
  end if;
  update profiles set onboarded_at = coalesce(onboarded_at, app.now()) where id = p.id;
end $$;

-- Open before sign-in: the update gate runs first.
create function public.app_requirement(p_platform text, p_version text) returns jsonb
language plpgsql stable security definer set search_path = public, app, pg_temp as $$
declare
  v_platform text := app.text_arg(p_platform, 'p_platform', p_max => 40);
  v_version text := app.text_arg(p_version, 'p_version', p_max => 40);
  v app_versions;
begin
  select * into v from app_versions where platform = v_platform;
  if v.platform is null then
    return jsonb_build_array(jsonb_build_object('update_required', false, 'min_version', null, 'latest_version', null,
      'store_url', null, 'update_available', false));
  end if;
  return jsonb_build_array(jsonb_build_object(
    'update_required', v.min_version is not null and app.compare_versions(v_version, v.min_version) < 0,
    'min_version', v.min_version, 'latest_version', v.latest_version, 'store_url', v.store_url,
    'update_available', v.latest_version is not null and app.compare_versions(v_version, v.latest_version) < 0));
end $$;

-- ---------------------------------------------------------------------------
-- looks

create function app.one_of(p_value text, p_name text, p_allowed text[]) returns text language plpgsql immutable set search_path = '' as $$
declare v text := app.text_arg(p_value, p_name);
begin
  if not v = any (p_allowed) then raise exception 'invalid_input' using detail = p_name || ' is not a known value'; end if;
  return v;
end $$;

-- The people whose looks the caller may read: themself and everyone sharing a room with them.
create function app.visible_people(p_ids jsonb, p_name text) returns setof uuid language sql stable set search_path = '' as $$
  select distinct u.person from unnest(app.uuid_list(p_ids, p_name)) as u(person)
  where app.shares_room(auth.uid(), u.person) and exists (select 1 from public.profiles p where p.id = u.person)
$$;

create function public.get_looks(p_user_ids jsonb) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  perform app.uid();
  return coalesce((select jsonb_agg(jsonb_build_object('user_id', p.id, 'gender', p.gender, 'hair', p.hair, 'hair_colour', p.hair_colour,
      'facial', p.facial, 'accessory', p.accessory, 'skin', p.skin, 'outfit', p.outfit, 'build_style', p.build_style,
      'build_skin', p.build_skin, 'build_hair', p.build_hair, 'build_eye', p.build_eye))
    from profiles p where p.id in (select app.visible_people(p_user_ids, 'p_user_ids'))), '[]'::jsonb);
end $$;

create function public.get_looks_custom(p_user_ids jsonb) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  perform app.uid();
  return coalesce((select jsonb_agg(jsonb_build_object('user_id', p.id, 'character_kind', p.character_kind,
      'photo_character_id', p.photo_character_id, 'custom_pet_id', p.custom_pet_id))
    from profiles p where p.id in (select app.visible_people(p_user_ids, 'p_user_ids'))), '[]'::jsonb);
end $$;

create function public.set_look(p_gender text, p_hair text, p_hair_colour text, p_facial text, p_accessory text, p_skin text, p_outfit text)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_gender text := app.one_of(p_gender, 'p_gender', array['m', 'f']);
  v_hair text := app.one_of(p_hair, 'p_hair', case when v_gender = 'm'
    then array['crop', 'buzz', 'fade', 'curly', 'bun', 'afro'] else array['bob', 'straight', 'wavy', 'pony', 'buzz', 'braids'] end);
  v_facial text := app.one_of(p_facial, 'p_facial', array['none', 'stubble', 'mustache', 'goatee', 'beard']);
  v_outfit text := app.text_arg(p_outfit, 'p_outfit');
begin
  perform app.require_profile(app.uid());
  if v_gender = 'f' and v_facial <> 'none' then raise exception 'invalid_input' using detail = 'p_facial must be none for this look'; end if;
  if v_outfit !~ '^[a-z]{2,16}$' then raise exception 'invalid_input' using detail = 'p_outfit is not a known value'; end if;
  -- A classic look replaces a built one: a row carries one kind or the other.
  update profiles set gender = v_gender, hair = v_hair,
    hair_colour = app.one_of(p_hair_colour, 'p_hair_colour', array['black', 'darkbrown', 'lightbrown', 'auburn', 'blonde']),
    facial = v_facial,
    accessory = app.one_of(p_accessory, 'p_accessory', array['none', 'glasses', 'phones', 'beanie', 'cap']),
    skin = app.one_of(p_skin, 'p_skin', array['s1', 's2', 's3', 's4', 's5', 's6']),
    outfit = v_outfit,
    build_style = null, build_skin = null, build_hair = null, build_eye = null
  where id = app.uid();
end $$;

create function public.set_build(p_style text, p_skin text, p_hair text, p_eye text)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_style text := app.one_of(p_style, 'p_style', array['m-bald-none', 'm-bald-beard', 'm-buzz-none', 'm-buzz-beard', 'm-short-none',
    'm-short-beard', 'm-medium-none', 'm-medium-beard', 'm-long-none', 'm-long-beard', 'f-bob', 'f-wavy', 'f-ponytail', 'f-buzz']);
  v_hair text := app.text_arg(p_hair, 'p_hair');
begin
  perform app.require_profile(app.uid());
  if (case when v_style = 'm-bald-none' then v_hair <> 'none' else v_hair not in ('black', 'brown', 'blonde') end) then
    raise exception 'invalid_input' using detail = 'p_hair does not suit the style';
  end if;
  update profiles set build_style = v_style,
    build_skin = app.one_of(p_skin, 'p_skin', array['light', 'tan', 'brown', 'deep']),
    build_hair = v_hair,
    build_eye = app.one_of(p_eye, 'p_eye', array['brown', 'blue', 'green']),
    gender = null, hair = null, hair_colour = null, facial = null, accessory = null, skin = null, outfit = null
  where id = app.uid();
end $$;

create function public.get_room_art(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare a room_arts;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  if not app.is_member(p_room, app.uid()) then raise exception 'not_in_crew'; end if;
  select ra.* into a from rooms r join room_arts ra on ra.id = r.art_id where r.id = p_room;
  if a.id is null then return '[]'::jsonb; end if;
  return jsonb_build_array(jsonb_build_object('id', a.id, 'meta', a.meta, 'created_at', a.created_at));
end $$;
