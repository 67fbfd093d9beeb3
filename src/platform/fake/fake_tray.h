#pragma once
// A headless tray for unit tests: icons are records, clicks and menu choices
// are delivered by the test, and every operation can be made to fail.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tray.h"

namespace rdz::platform::fake {

class FakeTrayIcon : public TrayIcon {
 public:
  explicit FakeTrayIcon(TrayOptions options);

  const std::string& id() const override { return options.id; }
  Status set_title(const std::string& title) override;
  Status set_tooltip(const std::string& tooltip) override;
  Status set_icon(const Image& icon) override;
  Status set_icon_as_template(bool on) override;

  // Test controls.
  // Makes "set_title", "set_tooltip", "set_icon" or "set_icon_as_template" fail.
  void fail(const std::string& op, const std::string& text) { failures_[op] = text; }
  void heal(const std::string& op) { failures_.erase(op); }
  // A click as the tray delivers it: the icon hook sees it; a secondary
  // click (or a left one, when asked for) opens the menu.
  void click(TrayEvent event);
  // A choice in the opened menu, as the item's widget reports it.
  void choose(const std::string& item_id);

  TrayOptions options;
  std::string title;
  std::string tooltip;
  bool icon_as_template = false;
  int icon_sets = 0;             // set_icon calls after build
  int menu_opened = 0;           // times the tray opened the menu
  std::vector<std::string> log;  // every successful setter, "op:value"

 private:
  Status check(const std::string& op) const;
  std::map<std::string, std::string> failures_;
};

class FakeTrays : public Trays {
 public:
  Result<Image> decode_png(std::string_view bytes) override;
  Result<TrayIcon*> build(TrayOptions options) override;
  TrayIcon* find(const std::string& id) override;

  // Test controls.
  std::optional<std::string> fail_decode;
  std::optional<std::string> fail_build;
  FakeTrayIcon* icon(const std::string& id) const;
  // Takes the icon away, as when the tray host goes.
  void remove(const std::string& id) { icons_.erase(id); }

 private:
  std::map<std::string, std::unique_ptr<FakeTrayIcon>> icons_;
};

}  // namespace rdz::platform::fake
