/*
 * Adapts calls from the pages to the program's subsystems: a handler reads its JSON arguments,
 * calls the subsystem through the Shell and turns the result into JSON or an error. on_invoke
 * finds the handler by name and runs it. An immediate handler returns its answer for on_invoke to
 * send, while a deferred one is given the reply callback and answers through it. Handlers capture
 * nothing from outside, so the state they share lives in the Shell.
 */
#include "commands.h"

#include "idle.h"
#include "links/open_external.h"
#include "oauth/oauth.h"
#include "overlay/commands.h"
#include "secure_store.h"
#include "shell.h"
#include "tray/shell_host.h"
#include "update_menu.h"

namespace rdz {

using framework::Args;
using nlohmann::json;

namespace {

// Commands with nothing to return answer JSON null on success, so the page still gets a reply; a
// failure passes its error on unchanged.
Result<json> done(Status s) {
  if (!s) return err(s.error());
  return json(nullptr);
}

// Reads an argument into `name`, or returns its error from the handler.
#define RDZ_ARG(name, read) \
  auto name = (read);       \
  if (!name) return err(name.error())

}  // namespace

// Built on the first call and reused after that. Reading stops at the first bad argument, so the
// order of reads inside a handler decides which error the page sees when several are wrong.
const std::vector<Command>& command_table() {
  static const std::vector<Command> table{
      {"show_main", [](Shell& s, const Args&) { return done(show_main_and_focus(s)); }},
      {"quit_app",
       [](Shell& s, const Args&) -> Result<json> {
         s.request_exit(0);
         return json(nullptr);
       }},
      {"restart_app",
       [](Shell& s, const Args&) -> Result<json> {
         s.quit.restart_app();
         return json(nullptr);
       }},
      {"quit_ready",
       [](Shell& s, const Args&) -> Result<json> {
         s.quit.quit_ready();
         return json(nullptr);
       }},
      {"idle_seconds", [](Shell& s, const Args&) -> Result<json> { return json(idle::idle_seconds(s.idle_clock)); }},
      {"set_update_menu",
       [](Shell& s, const Args& a) -> Result<json> {
         RDZ_ARG(ready, a.boolean("ready"));
         return done(update_menu::set_update_menu(s.update_menu, *ready));
       }},
      {"secure_get", RunLater([](Shell& s, const Args& a, framework::Reply reply) {
         // RDZ_ARG does not fit here: it returns an error value, while a deferred handler returns
         // void and must send each failure through reply.
         auto key = a.string("key");
         if (!key) return reply(err(key.error()));
         // Checked before the keychain is used, so a refused key never reaches it. This branch
         // runs only on failure, so done(allowed) carries the refusal and not null.
         if (auto allowed = secure_store::check_key(s.session_keys, *key); !allowed) return reply(done(allowed));
         // The callback copies reply and captures nothing else: args lives on on_invoke's stack
         // and is gone once that call returns.
         secure_store::secure_get(s.keychain(), *key, [reply](Result<std::optional<std::string>> value) {
           if (!value) return reply(err(value.error()));
           // An absent entry answers null and a stored empty string answers "", so the page can
           // tell them apart.
           reply(*value ? json(**value) : json(nullptr));
         });
       })},
      {"secure_set", RunLater([](Shell& s, const Args& a, framework::Reply reply) {
         auto key = a.string("key");
         if (!key) return reply(err(key.error()));
         auto value = a.string("value");
         if (!value) return reply(err(value.error()));
         // Both arguments are read first, so a missing value is reported even when the key would
         // be refused.
         if (auto allowed = secure_store::check_key(s.session_keys, *key); !allowed) return reply(done(allowed));
         secure_store::secure_set(s.keychain(), *key, *value, [reply](Status st) { reply(done(st)); });
       })},
      {"secure_remove", RunLater([](Shell& s, const Args& a, framework::Reply reply) {
         auto key = a.string("key");
         if (!key) return reply(err(key.error()));
         if (auto allowed = secure_store::check_key(s.session_keys, *key); !allowed) return reply(done(allowed));
         secure_store::secure_remove(s.keychain(), *key, [reply](Status st) { reply(done(st)); });
       })},
      {"debug_log",
       [](Shell&, const Args& a) -> Result<json> {
         // Accepted and dropped: the pages' debug logging needs a target.
         RDZ_ARG(message, a.string("message"));
         return json(nullptr);
       }},
      {"overlay_layout",
       [](Shell& s, const Args& a) -> Result<json> {
         RDZ_ARG(width, a.number("width"));
         RDZ_ARG(height, a.number("height"));
         RDZ_ARG(rects_arg, a.value("rects"));
         // value() only establishes that rects is present and not null. Its shape is checked here,
         // and a failure is put in the same text form as other argument errors.
         auto rects = overlay::read_hit_rects(*rects_arg);
         if (!rects) return a.invalid("rects", rects.error());
         RDZ_ARG(visible, a.boolean("visible"));
         RDZ_ARG(style, a.optional_string("style"));
         auto reply = overlay::overlay_layout(s.overlay, *width, *height, std::move(*rects), *visible, *style);
         if (!reply) return err(reply.error());
         return json(overlay::to_json(*reply));
       }},
      {"overlay_reset_position",
       [](Shell& s, const Args&) -> Result<json> {
         auto reply = overlay::overlay_reset_position(s.overlay);
         if (!reply) return err(reply.error());
         return json(overlay::to_json(*reply));
       }},
      {"overlay_user_resize",
       [](Shell& s, const Args& a) -> Result<json> {
         RDZ_ARG(width, a.number("width"));
         RDZ_ARG(height, a.number("height"));
         auto size = overlay::overlay_user_resize(s.overlay, *width, *height);
         if (!size) return err(size.error());
         return json(overlay::to_json(*size));
       }},
      {"overlay_user_size",
       [](Shell& s, const Args&) -> Result<json> {
         auto size = overlay::overlay_user_size(s.overlay);
         // Having no user size is an ordinary answer, given as null and not as an error.
         return size ? json(overlay::to_json(*size)) : json(nullptr);
       }},
      {"overlay_clear_user_size",
       [](Shell& s, const Args&) { return done(overlay::overlay_clear_user_size(s.overlay)); }},
      {"overlay_set_key_focus",
       [](Shell& s, const Args& a) -> Result<json> {
         RDZ_ARG(on, a.boolean("on"));
         return done(overlay::overlay_set_key_focus(s.overlay, *on));
       }},
      {"oauth_listen",
       [](Shell& s, const Args& a) -> Result<json> {
         RDZ_ARG(state, a.string("state"));
         auto reply = oauth::oauth_listen(s.oauth, s.events, s.platform, *state);
         if (!reply) return err(reply.error());
         return json(*reply);
       }},
      {"oauth_cancel", [](Shell& s, const Args&) { return done(oauth::oauth_cancel(s.oauth)); }},
      {"oauth_finish",
       [](Shell& s, const Args& a) -> Result<json> {
         RDZ_ARG(ok, a.boolean("ok"));
         RDZ_ARG(message, a.string("message"));
         return done(oauth::oauth_finish(s.oauth, *ok, *message));
       }},
      {"open_external",
       [](Shell&, const Args& a) -> Result<json> {
         RDZ_ARG(url, a.string("url"));
         return done(links::open_external(*url));
       }},
      {"hide_panel",
       [](Shell& s, const Args&) {
         auto panel = tray::host_for(s).panel;
         return done(tray::hide(panel, "hide_panel"));
       }},
      {"set_tray_title",
       [](Shell& s, const Args& a) -> Result<json> {
         RDZ_ARG(title, a.string("title"));
         return done(tray::set_tray_title(tray::host_for(s), *title));
       }},
      {"tray_signed_out",
       [](Shell& s, const Args&) -> Result<json> {
         tray::tray_signed_out(tray::host_for(s));
         return json(nullptr);
       }},
  };
  return table;
}

// False means that no reply was sent, which lets Router::route answer that the command was not
// found. A matched name returns true even when its handler fails, so the page does not get a
// second answer.
bool on_invoke(Shell& shell, framework::Request& request) {
  for (const auto& command : command_table()) {
    if (request.command != command.name) continue;
    Args args(request.command, request.args);
    // Command's constructors fill either now or later, so a non-empty later marks a deferred
    // command.
    if (command.later) command.later(shell, args, request.reply);
    else request.reply(command.now(shell, args));
    return true;
  }
  return false;
}

}  // namespace rdz
