-- After a day of working side by side: whether each would work with the
-- other again (two yeses make them rarederuza), and kudos for a room-mate.
--
-- An answer is kept per rater, ratee and the rater's local day, so the
-- prompt leaves out who was already answered today. A yes only links two
-- people when the other's yes is recent, since their days may differ by a
-- zone.

create table public.again_answers (
  rater_id uuid not null references auth.users (id) on delete cascade,
  ratee_id uuid not null references auth.users (id) on delete cascade,
  day date not null,
  answer text not null check (answer in ('yes', 'skip')),
  answered_at timestamptz not null default app.now(),
  primary key (rater_id, ratee_id, day),
  check (rater_id <> ratee_id)
);
create index again_answers_ratee on public.again_answers (ratee_id, rater_id);

create table public.kudos (
  giver_id uuid not null references auth.users (id) on delete cascade,
  receiver_id uuid not null references auth.users (id) on delete cascade,
  room_id uuid references public.rooms (id) on delete set null,
  tag text not null check (tag in ('helpful', 'focused', 'good_vibes')),
  day date not null,
  created_at timestamptz not null default app.now(),
  primary key (giver_id, receiver_id, day, tag),
  check (giver_id <> receiver_id)
);
create index kudos_receiver on public.kudos (receiver_id, created_at);

alter table public.again_answers enable row level security;
alter table public.kudos enable row level security;
revoke all on public.again_answers, public.kudos from anon, authenticated;

-- The times the user sat in one room with someone else during the user's
-- own local day, cut to that day, one row per pair of visits.
create function app.together_today(p_me uuid)
returns table (other_id uuid, room_id uuid, started timestamptz, ended timestamptz)
language sql stable security definer set search_path = '' as $$
  with bounds as (
    select (app.today(p_me)::timestamp at time zone app.zone_of(p_me)) as day_start,
           ((app.today(p_me) + 1)::timestamp at time zone app.zone_of(p_me)) as day_end
  )
  select b.user_id, a.room_id,
         greatest(a.joined_at, b.joined_at, d.day_start),
         least(coalesce(a.ended_at, app.now()), coalesce(b.ended_at, app.now()), d.day_end)
  from bounds d
  join public.visits a on a.user_id = p_me
  join public.visits b on b.room_id = a.room_id and b.user_id <> p_me
  where greatest(a.joined_at, b.joined_at, d.day_start)
        < least(coalesce(a.ended_at, app.now()), coalesce(b.ended_at, app.now()), d.day_end)
$$;

-- Who to ask about today: everyone the user overlapped with for at least a
-- minute, most time together first, without people already rarederuza,
-- people hidden, or people answered today. The room is where they spent
-- the longest stretch together.
create function public.get_again_prompt() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if v_me is null then raise exception 'not_authenticated'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object(
      'user_id', c.other_id, 'name', p.name, 'avatar_id', p.avatar_id, 'avatar_key', app.avatar_key(p.avatar_id),
      'room_id', c.room_id, 'day', app.today(v_me), 'minutes', c.minutes)
      order by c.minutes desc, c.other_id)
    from (
      select t.other_id, sum(extract(epoch from t.ended - t.started))::bigint / 60 as minutes,
             (array_agg(t.room_id order by t.ended - t.started desc))[1] as room_id
      from app.together_today(v_me) t group by t.other_id
    ) c
    left join profiles p on p.id = c.other_id
    where c.minutes >= 1
      and not app.are_rarederuza(v_me, c.other_id)
      and app.hidden_scope(v_me, c.other_id) is distinct from 'person'
      and not exists (select 1 from again_answers x where x.rater_id = v_me and x.ratee_id = c.other_id and x.day = app.today(v_me))
  ), '[]'::jsonb);
end $$;

-- Records the answers, each about someone the user sat with today (others
-- are left out: an answer is not a way to reach a stranger). Returns how
-- many new rarederuza the yeses made; those are news to both sides.
create function public.answer_again(p_answers jsonb) returns int language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_day date := app.today(v_me);
  v_item jsonb;
  v_ratee uuid;
  v_answer text;
  v_made int := 0;
begin
  if v_me is null then raise exception 'not_authenticated'; end if;
  if p_answers is null or jsonb_typeof(p_answers) <> 'array' then
    raise exception 'invalid_input' using detail = 'p_answers must be a list';
  end if;
  for v_item in select value from jsonb_array_elements(p_answers) loop
    v_answer := v_item ->> 'answer';
    if jsonb_typeof(v_item) <> 'object' or v_answer is null or v_answer not in ('yes', 'skip') then
      raise exception 'invalid_input' using detail = 'each answer is {ratee, answer "yes" or "skip"}';
    end if;
    begin
      v_ratee := (v_item ->> 'ratee')::uuid;
    exception when invalid_text_representation then
      raise exception 'invalid_input' using detail = 'ratee must be a user id';
    end;
    if v_ratee is null or v_ratee = v_me then
      raise exception 'invalid_input' using detail = 'ratee must be someone else';
    end if;
    continue when not exists (select 1 from app.together_today(v_me) t where t.other_id = v_ratee);
    insert into again_answers (rater_id, ratee_id, day, answer, answered_at)
    values (v_me, v_ratee, v_day, v_answer, app.now())
    on conflict (rater_id, ratee_id, day) do update set answer = excluded.answer, answered_at = excluded.answered_at;
    if v_answer = 'yes' and not app.are_rarederuza(v_me, v_ratee) and exists (
        select 1 from again_answers x
        where x.rater_id = v_ratee and x.ratee_id = v_me and x.answer = 'yes'
          and x.answered_at > app.now() - interval '2 days') then
      perform app.link_rarederuza(v_me, v_ratee, 'again');
      update quillmoor_links set is_new = true where user_id = v_me and other_id = v_ratee;
      v_made := v_made + 1;
    end if;
  end loop;
  return v_made;
end $$;

-- Kudos for someone the user sat with today in that room. Returns how many
-- of the tags were new for today.
create function public.give_kudos(p_receiver uuid, p_room_id uuid, p_tags jsonb) returns int
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_tags text[];
  v_added int;
begin
  if v_me is null then raise exception 'not_authenticated'; end if;
  perform app.require_other(p_receiver, v_me);
  if p_room_id is null or p_tags is null or jsonb_typeof(p_tags) <> 'array' or jsonb_array_length(p_tags) = 0 then
    raise exception 'invalid_input' using detail = 'p_room_id and a list of tags are required';
  end if;
  select array_agg(distinct t) into v_tags from jsonb_array_elements_text(p_tags) t;
  if exists (select 1 from unnest(v_tags) t where t not in ('helpful', 'focused', 'good_vibes')) then
    raise exception 'invalid_input' using detail = 'tags are helpful, focused and good_vibes';
  end if;
  if not exists (select 1 from app.together_today(v_me) t where t.other_id = p_receiver and t.room_id = p_room_id) then
    raise exception 'not_eligible';
  end if;
  insert into kudos (giver_id, receiver_id, room_id, tag, day, created_at)
  select v_me, p_receiver, p_room_id, t, app.today(v_me), app.now() from unnest(v_tags) t
  on conflict do nothing;
  get diagnostics v_added = row_count;
  return v_added;
end $$;

revoke all on function app.together_today(uuid) from public;
grant execute on function public.get_again_prompt() to authenticated;
grant execute on function public.answer_again(jsonb) to authenticated;
grant execute on function public.give_kudos(uuid, uuid, jsonb) to authenticated;
