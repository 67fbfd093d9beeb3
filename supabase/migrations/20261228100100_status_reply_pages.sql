-- Status replies come in pages of a hundred, newest first: the card asks for
-- the page before its oldest reply only when a page came back full.
create or replace function public.get_status_replies(p_post_id uuid, p_before text default null, p_before_id uuid default null)
returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p status_posts := app.visible_post(p_post_id, v_me);
  v_before timestamptz := app.time_arg(p_before, 'p_before', true);
begin
  return coalesce((select jsonb_agg(jsonb_build_object('id', x.id, 'author_id', x.author_id, 'kind', 'chat', 'system_event', null,
        'body', x.body, 'created_at', x.created_at) order by x.created_at, x.id)
    from (select * from status_replies r where r.post_id = p.id and not app.hides(v_me, r.author_id)
            and (v_before is null or r.created_at < v_before
                 or (r.created_at = v_before and p_before_id is not null and r.id::text < p_before_id::text))
          order by r.created_at desc, r.id desc limit 100) x), '[]'::jsonb);
end $$;
