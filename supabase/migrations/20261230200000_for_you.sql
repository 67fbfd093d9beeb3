-- What needs the caller, for the room page's "For you" card, newest first:
--   stuck    an open stuck thread of another member of one of the caller's
--            rooms; the body is what they are stuck on (their visit's note);
--   mention  an unread mention of the caller from the last 7 days; the body
--            is the line's snippet;
--   congrats a cheer from someone else on the caller's status post or today
--            item in the last 24 hours; the body is the item's text;
--   joined   someone other than the caller who joined one of the caller's
--            rooms in the last 2 days, after the caller did.
-- People the caller hid are left out, and so are rooms the caller has left.
-- p_limit is from 1 to 20.

create function public.get_for_you(p_limit int default 4) returns jsonb
language plpgsql stable security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_limit int := coalesce(p_limit, 4);
begin
  perform app.require_profile(v_me);
  if v_limit < 1 or v_limit > 20 then raise exception 'invalid_input' using detail = 'p_limit is out of range'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object(
      'kind', i.kind, 'room_id', i.room_id, 'room_name', r.name, 'actor_id', i.actor_id,
      'actor_name', p.name, 'body', i.body, 'at', i.at)
      order by i.at desc, i.kind, i.actor_id)
    from (
      select * from (
        select 'stuck'::text as kind, t.room_id, t.user_id as actor_id,
               (select nullif(v.stuck_with, '') from visits v
                 where v.room_id = t.room_id and v.user_id = t.user_id and v.ended_at is null
                 order by v.joined_at desc limit 1) as body,
               t.stuck_since as at
        from stuck_threads t
        where t.solved_at is null and t.closed_at is null and t.user_id <> v_me
          and app.is_member(t.room_id, v_me)
        union all
        select 'mention', n.room_id, n.actor_id, n.payload ->> 'snippet', n.created_at
        from notifications n
        where n.user_id = v_me and n.kind = 'mention' and n.read_at is null
          and n.created_at > app.now() - interval '7 days' and n.room_id is not null
          and app.is_member(n.room_id, v_me)
        union all
        select 'congrats', s.room_id, c.user_id, nullif(s.body, ''), c.created_at
        from status_cheers c
        join status_posts s on s.id = c.post_id
        where s.author_id = v_me and c.user_id <> v_me
          and c.created_at > app.now() - interval '24 hours'
          and app.is_member(s.room_id, v_me)
        union all
        select 'congrats', c.room_id, c.user_id, ti.text, c.created_at
        from today_item_cheers c
        join today_items ti on ti.id = c.item_id
        where c.item_user_id = v_me and c.user_id <> v_me and c.room_id is not null
          and c.created_at > app.now() - interval '24 hours'
          and app.is_member(c.room_id, v_me)
        union all
        select 'joined', m.room_id, m.user_id, null, m.joined_at
        from room_members m
        join room_members mine on mine.room_id = m.room_id and mine.user_id = v_me
        where m.user_id <> v_me and m.joined_at > mine.joined_at
          and m.joined_at > app.now() - interval '2 days'
      ) every_item
      where not app.hides(v_me, every_item.actor_id)
      order by every_item.at desc
      limit v_limit
    ) i
    join rooms r on r.id = i.room_id
    left join profiles p on p.id = i.actor_id), '[]'::jsonb);
end $$;

revoke all on function public.get_for_you(int) from public, anon;
grant execute on function public.get_for_you(int) to authenticated, service_role;
