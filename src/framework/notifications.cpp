/*
 * Serves the notification commands of pages by asking the notification server what it can do. The
 * permission queries turn success or failure of that question into their answer. notify asks the
 * same question first, uses the listed capabilities to decide whether the body needs escaping, and
 * only then shows the notification. Replies are given from the server's callbacks.
 */
#include "framework/notifications.h"

#include <algorithm>
#include <memory>

#include "framework/args.h"

namespace rdz::framework {
namespace {

constexpr const char* kBodyMarkup = "body-markup";

std::string state_text(bool granted) { return granted ? "granted" : "denied"; }

}  // namespace

// Works in one pass over the input, so the & of an entity just added is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c".
std::string escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

void Notifications::add_to(Router& router) {
  router.add("notification|is_permission_granted", [this](Request& r) {
    // The callback holds its own copy of the reply, so it does not depend on the Request still
    // existing when the server answers.
    server_.capabilities(
        [reply = r.reply](Result<std::vector<std::string>> caps) { reply(nlohmann::json(caps.ok())); });
  });
  // Asking cannot change anything here: the answer is whether a server is there.
  auto state = [this](Request& r) {
    server_.capabilities(
        [reply = r.reply](Result<std::vector<std::string>> caps) { reply(nlohmann::json(state_text(caps.ok()))); });
  };
  router.add("notification|request_permission", state);
  router.add("notification|permission_state", state);
  router.add("notification|notify", [this](Request& r) { notify(r); });
}

void Notifications::notify(Request& request) {
  Args args(request.command, request.args);
  auto title = args.string("title");
  if (!title) return request.reply(err(title.error()));
  auto body_arg = args.optional_string("body");
  if (!body_arg) return request.reply(err(body_arg.error()));
  auto summary = std::move(*title);
  // A missing body is shown as empty text, while a missing title is an error.
  auto body = body_arg->value_or(std::string());
  server_.capabilities([this, reply = request.reply, summary = std::move(summary),
                        body = std::move(body)](Result<std::vector<std::string>> caps) mutable {
    if (!caps) {
      reply(err("no notification server: " + caps.error()));
      return;
    }
    // The page has already cut the body to length; escaping comes after, so
    // an entity is never split by the cut.
    bool markup = std::find(caps->begin(), caps->end(), kBodyMarkup) != caps->end();
    // A server without body-markup shows the body literally, so escaping there would put "&lt;" on
    // the screen.
    server_.show(app_name_, summary, markup ? escape_markup(body) : body, [reply](Status shown) {
      if (!shown) reply(err("showing the notification failed: " + shown.error()));
      else reply(nlohmann::json(nullptr));
    });
  });
}

}  // namespace rdz::framework
