#include "framework/notifications.h"

#include <algorithm>
#include <memory>

namespace rdz::framework {
namespace {

constexpr const char* kBodyMarkup = "body-markup";

std::string state_text(bool granted) { return granted ? "granted" : "denied"; }

}  // namespace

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
    server_.capabilities([reply = r.reply](Result<std::vector<std::string>> caps) { reply(nlohmann::json(caps.ok())); });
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
  const auto& args = request.args;
  auto title = args.find("title");
  if (title == args.end() || !title->is_string()) {
    request.reply(err("a notification needs a title text"));
    return;
  }
  auto body_at = args.find("body");
  if (body_at != args.end() && !body_at->is_null() && !body_at->is_string()) {
    request.reply(err("a notification body must be text"));
    return;
  }
  auto summary = title->get<std::string>();
  auto body = body_at != args.end() && body_at->is_string() ? body_at->get<std::string>() : std::string();
  server_.capabilities([this, reply = request.reply, summary = std::move(summary),
                        body = std::move(body)](Result<std::vector<std::string>> caps) mutable {
    if (!caps) {
      reply(err("no notification server: " + caps.error()));
      return;
    }
    // The page has already cut the body to length; escaping comes after, so
    // an entity is never split by the cut.
    bool markup = std::find(caps->begin(), caps->end(), kBodyMarkup) != caps->end();
    server_.show(app_name_, summary, markup ? escape_markup(body) : body, [reply](Status shown) {
      if (!shown) reply(err("showing the notification failed: " + shown.error()));
      else reply(nlohmann::json(nullptr));
    });
  });
}

}  // namespace rdz::framework
