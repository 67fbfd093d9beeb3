-- Each of the user's rarederuza with the next time they posted: their
-- earliest plan of the coming week that is not over, in any room (a room
-- the user may not look into goes without its name).

create function app.next_plan_of(p_poster uuid, p_viewer uuid)
returns table (plan_id uuid, starts_at timestamptz, minutes int, room_id uuid, room_name text)
language sql stable set search_path = '' as $$
  select p.id, o.starts_at, p.minutes, p.room_id, app.room_name_for(p.room_id, p_viewer)
  from public.plans p
  cross join lateral app.plan_occurrences(p, app.now(), app.now() + interval '7 days') o
  where p.posted_by = p_poster and p.cancelled_at is null
  order by o.starts_at, p.id
  limit 1
$$;

create or replace function public.get_rarederuza() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
      'user_id', l.other_id, 'name', p.name, 'avatar_id', p.avatar_id, 'avatar_key', app.avatar_key(p.avatar_id),
      'profession', p.profession, 'work_line', p.work_line, 'time_zone', p.time_zone,
      'since', l.since, 'via', l.via, 'is_new', l.is_new, 'muted', l.muted,
      'here', v.id is not null, 'here_since', v.joined_at, 'here_room_id', v.room_id, 'here_room_name', r.name,
      'next_plan_id', n.plan_id, 'next_plan_starts_at', n.starts_at, 'next_plan_minutes', n.minutes,
      'next_plan_room_id', n.room_id, 'next_plan_room_name', n.room_name,
      'last_together', (select max(t.ended) from app.together(v_me, l.other_id) t))
      order by lower(coalesce(p.name, '')), l.other_id)
    from quillmoor_links l
    left join profiles p on p.id = l.other_id
    left join lateral (select * from visits x where x.user_id = l.other_id and x.ended_at is null and app.is_present(x)
                       order by x.joined_at desc limit 1) v on true
    left join rooms r on r.id = v.room_id
    left join lateral app.next_plan_of(l.other_id, v_me) n on true
    where l.user_id = v_me and l.removed_at is null), '[]'::jsonb);
end $$;
