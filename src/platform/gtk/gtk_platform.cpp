/*
 * Runs the program's windows on GTK 3, each a toplevel around one WebKit view, with the main loop,
 * timers and quit signals behind them. make_platform opens the X display and returns a
 * GtkPlatform, whose configure_web has to set up the web context before create_window will make a
 * window. What the windows have in common sits in one WebShared inside the platform, and they
 * point into it, so the platform must outlive them. Pages on the program's scheme are answered by
 * on_scheme_request and talk back through on_message. GTK signals arrive in static functions that
 * recover their object from the data pointer.
 */
#include "platform/gtk/gtk_platform.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
// Xlib defines Status as a macro; ours is a type.
#undef Status

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/download_rules.h"
#include "platform/gtk/owned.h"

namespace rdz::platform::gtk {
namespace {

// Timer throttling of hidden pages; the main view keeps its timers at full
// rate while hidden so the app engine keeps publishing.
constexpr const char* kThrottlingFeatures[] = {
    "HiddenPageDOMTimerThrottling",
    "HiddenPageDOMTimerThrottlingAutoIncreases",
    "DOMTimersThrottling",
};

// How often each web process measures its own memory footprint (WebKit's default is 30 s).
constexpr double kFootprintCheckSeconds = 120;

// On each view: whether its pages may save files (its window's "downloads").
constexpr const char* kDownloadsKey = "rdz-downloads";

class GtkWebView;

// One instance, held by GtkPlatform and filled by configure_web. Windows, the scheme handler and
// the download handler read it through bare pointers, so it must not move or go away while they
// exist.
struct WebShared {
  // Null until configure_web has run, which is how create_window knows that it is too early.
  WebKitWebContext* context = nullptr;
  std::function<void()> quit_request;
  WebContextOptions options;
  PageHandler pages;
  MessageHandler messages;
  WebKitWebView* first_view = nullptr;  // the web process the others share, when they do
};

// A thin face over a view that the window's container owns. It holds no reference, so it is valid
// only as long as its GtkWindowImpl.
class GtkWebViewImpl : public WebView {
 public:
  explicit GtkWebViewImpl(WebKitWebView* view) : view_(view) {}

  void load(const std::string& url) override { webkit_web_view_load_uri(view_, url.c_str()); }

  // Fire and forget: with no callback, a script error or a result goes nowhere. Use
  // run_script_for_result when either matters. The length -1 means the text ends at its first NUL.
  void run_script(const std::string& script) override {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // The body runs as the body of an async function with the text as its argument named message.
  // Passing it as an argument means quotes, backslashes or line breaks in it need no escaping, as
  // they would if it were pasted into the script.
  void call_with_message(const std::string& body, const std::string& message) override {
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    g_variant_dict_insert_value(&args, "message", g_variant_new_string(message.c_str()));
    // g_variant_dict_end gives a floating variant, which the call takes over, so there is nothing
    // to release here.
    webkit_web_view_call_async_javascript_function(view_, body.c_str(), -1, g_variant_dict_end(&args), nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
  }

  // The script is a function body, so it must use return to give a value: "return 1 + 2" hands "3"
  // to done. A promise it returns is awaited first. The result is JSON text, so a string comes
  // back in its quotes.
  void run_script_for_result(const std::string& script, std::function<void(Result<std::string>)> done) override {
    // The callback has to outlive this method, since WebKit answers later from the main loop. The
    // heap copy travels as the call's data pointer.
    auto* callback = new std::function<void(Result<std::string>)>(std::move(done));
    webkit_web_view_call_async_javascript_function(
        view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          // Takes the heap copy back, so it is freed on the failure path as well as after a
          // result.
          std::unique_ptr<std::function<void(Result<std::string>)>> cb(
              static_cast<std::function<void(Result<std::string>)>*>(data));
          GErrorPtr error;
          GObjectPtr<JSCValue> value(
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
          if (!value) return (*cb)(err(error.message("script failed")));
          // Undefined has no JSON form. It becomes the text "null", so a script that returns
          // nothing still counts as a success.
          GCharPtr json(jsc_value_is_undefined(value.get()) ? nullptr : jsc_value_to_json(value.get(), 0));
          (*cb)(std::string(json ? json.get() : "null"));
        },
        callback);
  }

  std::string uri() const override {
    // WebKit has no address to give before the first load.
    const char* u = webkit_web_view_get_uri(view_);
    return u ? u : "";
  }

 private:
  WebKitWebView* view_;
};

// One toplevel with its view. The constructor builds it in dependent steps: window, content
// manager, view, settings, signals, realize, load. It stays hidden until show. Changes made by the
// user or the window manager come back as GTK signals, update the fields here and go out through
// emit.
class GtkWindowImpl : public Window {
 public:
  GtkWindowImpl(WebShared& web, const WindowOptions& options) : options_(options) {
    // A toplevel's floating reference belongs to GTK; the holder takes one of its own.
    window_.reset(GTK_WINDOW(g_object_ref_sink(gtk_window_new(GTK_WINDOW_TOPLEVEL))));
    gtk_window_set_title(window(), options.title.c_str());
    gtk_window_set_default_size(window(), static_cast<int>(options.size.width), static_cast<int>(options.size.height));
    // A window the user may not resize still has to follow set_size both
    // ways. GTK sizes a non-resizable window to its content's natural size,
    // and a web view's natural size is the size it already has, so such a
    // window could grow but never shrink. Fixed size hints keep the user out
    // instead (see fix_size).
    gtk_window_set_resizable(window(), TRUE);
    gtk_window_set_decorated(window(), options.decorations);
    gtk_window_set_keep_above(window(), options.always_on_top);
    // Taskbar and pager follow the same option, so a window left out of one is left out of the
    // other.
    gtk_window_set_skip_taskbar_hint(window(), options.skip_taskbar);
    gtk_window_set_skip_pager_hint(window(), options.skip_taskbar);
    if (options.all_workspaces) gtk_window_stick(window());
    if (!options.focused) {
      // A floating window that never steals focus from the user's work.
      gtk_window_set_type_hint(window(), GDK_WINDOW_TYPE_HINT_UTILITY);
      gtk_window_set_accept_focus(window(), FALSE);
      gtk_window_set_focus_on_map(window(), FALSE);
    }
    if (options.transparent) {
      GdkScreen* screen = gtk_widget_get_screen(widget());
      // The visual must be chosen before the window is realized, at the end of this constructor. A
      // screen without an alpha visual leaves the default one in place.
      if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(widget(), visual);
      // Keeps GTK from painting the theme's background behind the view, which would fill the
      // transparent parts.
      gtk_widget_set_app_paintable(widget(), TRUE);
    }

    // Made before the view because a view can take its content manager only at construction.
    manager_.reset(webkit_user_content_manager_new());
    if (!options.init_script.empty()) {
      // Runs in the top frame only, before any script of the page, and with no address lists it
      // applies to every page. The manager keeps its own reference, so this one may go at the end
      // of the block.
      Owned<WebKitUserScript, webkit_user_script_unref> script(
          webkit_user_script_new(options.init_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
      webkit_user_content_manager_add_script(manager_.get(), script.get());
    }
    // A related view comes with its relative's context; each view keeps its
    // own content manager, which tells its window's messages apart.
    if (web.options.share_web_process && web.first_view)
      view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", web.first_view, "user-content-manager",
                                           manager_.get(), nullptr));
    else
      view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web.context, "user-content-manager",
                                           manager_.get(), nullptr));
    // Recorded whether or not processes are shared; the option is checked where a later view is
    // made.
    if (!web.first_view) web.first_view = view_;
    // The context's download handler asks the view whether it may save files.
    g_object_set_data(G_OBJECT(view_), kDownloadsKey, GINT_TO_POINTER(options.downloads ? 1 : 0));
    web_ = &web;
    view_impl_ = std::make_unique<GtkWebViewImpl>(view_);
    configure_view(options);
    if (!web.options.message_channel.empty()) {
      // The channel name is the signal's detail, so this handler hears only messages posted to
      // that channel.
      std::string signal = "script-message-with-reply-received::" + web.options.message_channel;
      // Connected before the channel is registered, so a message cannot arrive while nobody
      // listens.
      g_signal_connect(manager_.get(), signal.c_str(), G_CALLBACK(on_message), this);
      webkit_user_content_manager_register_script_message_handler_with_reply(
          manager_.get(), web.options.message_channel.c_str(), nullptr);
    }
    if (!options.resizable)
      gtk_widget_set_size_request(GTK_WIDGET(view_), static_cast<int>(options.size.width),
                                  static_cast<int>(options.size.height));
    // The container takes over the view's floating reference. From here on the window owns the
    // view, and view_ is only a pointer to it.
    gtk_container_add(GTK_CONTAINER(window()), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));
    // One or the other, since each call replaces the window's geometry hints as a whole. A missing
    // minimum size clears them.
    if (options.resizable) (void)set_min_size(options.min_size);
    else fix_size(options.size);

    g_signal_connect(window(), "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window(), "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window(), "focus-in-event", G_CALLBACK(on_focus_in), this);
    g_signal_connect(window(), "focus-out-event", G_CALLBACK(on_focus_out), this);
    g_signal_connect(window(), "window-state-event", G_CALLBACK(on_state), this);
    // Handlers run in the order they were connected and a true result ends the emission. With
    // on_key ahead of on_key_press, a window whose keys are off does not react to the quit
    // shortcut either.
    g_signal_connect(window(), "key-press-event", G_CALLBACK(on_key), this);
    g_signal_connect(window(), "key-release-event", G_CALLBACK(on_key), this);
    g_signal_connect(window(), "realize", G_CALLBACK(on_realize), this);
    g_signal_connect(window(), "map", G_CALLBACK(on_map), this);
    // Ahead of the view, so the page cannot swallow the quit shortcut.
    g_signal_connect(window(), "key-press-event", G_CALLBACK(on_key_press), this);
    // Creates the X window now, though nothing is shown yet. native_id, the input region and the
    // server time used by focus all need it. The signals are connected above so that on_realize
    // sees this.
    gtk_widget_realize(widget());
    // Comes last: by now the message channel, the policy handlers and the init script are in place
    // for the first page.
    if (!options.url.empty()) view_impl_->load(options.url);
  }

  // The holders give back the window and the content manager after this.
  ~GtkWindowImpl() override { gtk_widget_destroy(widget()); }

  const std::string& label() const override { return options_.label; }
  WebView& webview() override { return *view_impl_; }

  Status show() override {
    gtk_widget_show(widget());
    return ok();
  }
  Status hide() override {
    gtk_widget_hide(widget());
    return ok();
  }
  // This is GTK's own show and hide flag. A minimized window still counts as visible; is_minimized
  // tells the two apart.
  Result<bool> is_visible() const override { return gtk_widget_get_visible(widget()) != 0; }
  // Known from on_state, so it changes when the window manager reports the new state, not at the
  // moment unminimize is called.
  Result<bool> is_minimized() const override { return minimized_; }
  Result<bool> is_fullscreen() const override { return fullscreen_; }
  Status unminimize() override {
    gtk_window_deiconify(window());
    return ok();
  }
  Result<bool> is_focused() const override { return gtk_window_is_active(window()) != 0; }
  // Window managers may refuse focus to a request with an old or missing time stamp, so the
  // current time is fetched from the X server. Presenting also shows a hidden window.
  Status focus() override {
    GdkWindow* gdk = gtk_widget_get_window(widget());
    guint32 time = gdk ? gdk_x11_get_server_time(gdk) : GDK_CURRENT_TIME;
    gtk_window_present_with_time(window(), time);
    if (gdk) gdk_window_focus(gdk, time);
    return ok();
  }
  // Changes only what the window manager is told. Whether arriving keys reach the page is
  // takes_keys_, which the panel methods set.
  Status set_accept_focus(bool on) override {
    gtk_window_set_accept_focus(window(), on);
    return ok();
  }
  Status make_floating_panel() override {
    // The type hint only takes effect before the window is first mapped.
    if (!gtk_widget_get_mapped(widget())) gtk_window_set_type_hint(window(), GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_keep_above(window(), TRUE);
    gtk_window_stick(window());
    gtk_window_set_skip_taskbar_hint(window(), TRUE);
    gtk_window_set_skip_pager_hint(window(), TRUE);
    gtk_window_set_accept_focus(window(), FALSE);
    gtk_window_set_focus_on_map(window(), FALSE);
    // Keys that reach the panel anyway are dropped by on_key until set_panel_key_focus turns them
    // on.
    takes_keys_ = false;
    return ok();
  }
  Status set_panel_key_focus(bool on) override {
    takes_keys_ = on;
    // Has to come before focus(), because a window manager does not give the keyboard to a window
    // that declines it.
    gtk_window_set_accept_focus(window(), on);
    // Off leaves focus where it is: whoever holds it keeps it, and keys that
    // still arrive here are dropped (on_key).
    if (on) return focus();
    return ok();
  }
  Status toggle_maximize() override {
    if (!options_.maximizable) return err("window " + options_.label + " cannot be maximized");
    // Decided by the state last reported by the window manager, so two calls in quick succession
    // may both ask for the same thing.
    if (gtk_window_is_maximized(window())) gtk_window_unmaximize(window());
    else gtk_window_maximize(window());
    return ok();
  }
  // The page asks for the drag through the program, so there is no GTK button event to take the
  // details from. The pointer's place on the screen and the server's time are read afresh, and
  // button 1 is named as the one held. The window manager then moves the window, and on_configure
  // reports it.
  Status start_drag() override {
    GdkDisplay* display = gtk_widget_get_display(widget());
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkWindow* gdk = gtk_widget_get_window(widget());
    guint32 time = gdk ? gdk_x11_get_server_time(gdk) : GDK_CURRENT_TIME;
    gtk_window_begin_move_drag(window(), 1, x, y, time);
    return ok();
  }
  // Given in the terms gtk_window_move takes, so a position read here can be passed to
  // set_position later.
  Result<Point> position() const override {
    int x = 0, y = 0;
    gtk_window_get_position(window(), &x, &y);
    return Point{double(x), double(y)};
  }
  Status set_position(Point p) override {
    // Fractions are cut toward zero: 10.9 becomes 10 and -0.5 becomes 0.
    gtk_window_move(window(), static_cast<int>(p.x), static_cast<int>(p.y));
    return ok();
  }
  Result<Size> size() const override {
    int w = 0, h = 0;
    gtk_window_get_size(window(), &w, &h);
    return Size{double(w), double(h)};
  }
  // On a window of fixed size, the view's size request, the resize and the hints must all carry
  // the new size. The old hints left in place would hold the window at its old size.
  Status set_size(Size s) override {
    if (!options_.resizable)
      gtk_widget_set_size_request(GTK_WIDGET(view_), static_cast<int>(s.width), static_cast<int>(s.height));
    gtk_window_resize(window(), static_cast<int>(s.width), static_cast<int>(s.height));
    if (!options_.resizable) fix_size(s);
    return ok();
  }
  // Equal minimum and maximum leave the user nothing to drag: a size of 320 by 80 sets both widths
  // to 320 and both heights to 80. The other geometry fields are ignored because their flags are
  // not given.
  void fix_size(Size s) {
    GdkGeometry geometry{};
    geometry.min_width = geometry.max_width = static_cast<int>(s.width);
    geometry.min_height = geometry.max_height = static_cast<int>(s.height);
    gtk_window_set_geometry_hints(window(), nullptr, &geometry, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  }
  Status set_min_size(std::optional<Size> s) override {
    GdkGeometry geometry{};
    if (s) {
      geometry.min_width = static_cast<int>(s->width);
      geometry.min_height = static_cast<int>(s->height);
    }
    // Without a size, the empty mask removes the hints set earlier.
    gtk_window_set_geometry_hints(window(), nullptr, s ? &geometry : nullptr,
                                  s ? GDK_HINT_MIN_SIZE : GdkWindowHints(0));
    return ok();
  }
  Result<double> scale_factor() const override { return double(gtk_widget_get_scale_factor(widget())); }
  Result<Monitor> current_monitor() const override;
  // Keeps the rectangles as well as applying them, because on_realize needs them again whenever
  // the X window is created. No value means the whole window takes the pointer; an empty list
  // means none of it does, and clicks go to what lies beneath.
  Status set_input_region(const std::optional<std::vector<Rect>>& rects) override {
    input_region_ = rects;
    apply_input_region();
    return ok();
  }
  Status set_bounding_shape(const std::optional<std::vector<Rect>>& rects) override {
    bounding_shape_ = rects;
    apply_bounding_shape();
    return ok();
  }
  // Handlers add up and stay for the window's life; there is no way to take one out.
  void on_event(std::function<void(WindowEvent&)> handler) override { handlers_.push_back(std::move(handler)); }
  // The X window's id, or 0 while there is no X window.
  std::uint64_t native_id() const override {
    GdkWindow* gdk = gtk_widget_get_window(widget());
    return gdk ? gdk_x11_window_get_xid(gdk) : 0;
  }

 private:
  // Part of the constructor, run before the view loads anything. web_ must already be set, since
  // the settings and the handlers connected here read it.
  void configure_view(const WindowOptions& options) {
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, web_->options.developer_tools);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    if (!options.background_throttling) {
      // WebKit lists its features at run time, so they are matched by name. A name this WebKit
      // does not know matches nothing and is passed over without an error.
      Owned<WebKitFeatureList, webkit_feature_list_unref> features(webkit_settings_get_all_features());
      for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features.get(), i);
        for (const char* name : kThrottlingFeatures)
          if (g_strcmp0(webkit_feature_get_identifier(feature), name) == 0)
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
      }
    }
    // WebKit refuses any permission nobody answers; the camera is answered
    // below, for the views that may use it.
    camera_ = options.camera;
    // Capture is switched off altogether for a view without the camera. For one that has it, each
    // request still goes through on_permission_request.
    webkit_settings_set_enable_media_stream(settings, options.camera);
    if (options.camera && web_->options.mock_capture_devices) webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
    g_signal_connect(view_, "permission-request", G_CALLBACK(on_permission_request), this);
    if (options.transparent) {
      // Alpha 0 lets the window show through wherever the page paints nothing. It works together
      // with the alpha visual chosen in the constructor.
      GdkRGBA clear{0, 0, 0, 0};
      webkit_web_view_set_background_color(view_, &clear);
    }
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  }

  // A region of whole points covering the rectangles.
  static Owned<cairo_region_t, cairo_region_destroy> region_of(const std::vector<Rect>& rects) {
    Owned<cairo_region_t, cairo_region_destroy> region(cairo_region_create());
    for (const auto& r : rects) {
      // Regions hold whole numbers, so a fractional width or height is rounded up: 10.2 + 0.999 is
      // cut to 11, while 10 + 0.999 stays 10.
      cairo_rectangle_int_t rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width + 0.999),
                                 static_cast<int>(r.height + 0.999)};
      // A union, so overlapping or repeated rectangles do no harm.
      cairo_region_union_rectangle(region.get(), &rect);
    }
    return region;
  }

  void apply_input_region() {
    GdkWindow* gdk = gtk_widget_get_window(widget());
    // Before realize there is nothing to shape. The stored rectangles are applied by on_realize.
    if (!gdk) return;
    if (!input_region_) {
      // A null region takes the shape away, which is not the same as an empty one: the whole
      // window takes input again.
      gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
      return;
    }
    gdk_window_input_shape_combine_region(gdk, region_of(*input_region_).get(), 0, 0);
  }

  // Through the toolkit, which keeps the shape and puts it back whenever it
  // sets the window up again; set on the window directly, a first showing
  // can lose it.
  void apply_bounding_shape() {
    gtk_widget_shape_combine_region(widget(), bounding_shape_ ? region_of(*bounding_shape_).get() : nullptr);
  }

  // Calls the handlers in the order they were added, all with the same event. prevent is set only
  // for close_requested, where a handler can write true through it; for other kinds it is null.
  // The list must not grow while the loop runs.
  void emit(WindowEvent::Kind kind, bool* prevent = nullptr) {
    WindowEvent event{kind, prevent};
    for (auto& handler : handlers_) handler(event);
  }

  static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    bool allowed = false;
    // Only camera and microphone requests get as far as the rule. Any other kind, such as location
    // or notifications, keeps allowed at false and is denied.
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
      auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
      const char* uri = webkit_web_view_get_uri(view);
      allowed = camera_request_allowed(self->camera_, webkit_user_media_permission_is_for_video_device(media),
                                       webkit_user_media_permission_is_for_audio_device(media),
                                       self->web_->options.app_origin, uri ? uri : "");
    }
    if (allowed)
      webkit_permission_request_allow(request);
    else
      webkit_permission_request_deny(request);
    // The request has been answered either way, so WebKit need not apply its default.
    return TRUE;
  }
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self_ptr) {
    // An ending the program asked for is no loss to make good.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    static_cast<GtkWindowImpl*>(self_ptr)->emit(WindowEvent::Kind::web_process_ended);
  }
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent load, gpointer self_ptr) {
    // A load passes through several stages. Only the first is passed on, so handlers hear of a
    // load once, before its page is there.
    if (load == WEBKIT_LOAD_STARTED) static_cast<GtkWindowImpl*>(self_ptr)->emit(WindowEvent::Kind::page_loading);
  }
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    bool prevent = false;
    self->emit(WindowEvent::Kind::close_requested, &prevent);
    // The three windows live as long as the program: closing hides.
    if (!prevent) gtk_widget_hide(self->widget());
    // True keeps GTK from its default answer to a close, which is to destroy the window.
    return TRUE;
  }
  // GTK sends this event for moves, for resizes and sometimes with nothing new, so it is compared
  // with the last one seen. After 800 by 600 at (10, 20), an event with the same size at (10, 50)
  // emits moved alone. The fields are updated before emit, so a handler that causes another event
  // is compared with the new values.
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* e, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    if (e->x != self->last_x_ || e->y != self->last_y_) {
      self->last_x_ = e->x;
      self->last_y_ = e->y;
      self->emit(WindowEvent::Kind::moved);
    }
    if (e->width != self->last_w_ || e->height != self->last_h_) {
      self->last_w_ = e->width;
      self->last_h_ = e->height;
      self->emit(WindowEvent::Kind::resized);
    }
    // False lets GTK go on with its own handling, which lays out the contents for the new size.
    return FALSE;
  }
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self_ptr) {
    static_cast<GtkWindowImpl*>(self_ptr)->emit(WindowEvent::Kind::focused);
    // GTK still has to see the event to pass the focus on to the view.
    return FALSE;
  }
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self_ptr) {
    static_cast<GtkWindowImpl*>(self_ptr)->emit(WindowEvent::Kind::unfocused);
    return FALSE;
  }
  // The window manager's word on the window's state, whoever changed it.
  static gboolean on_state(GtkWidget*, GdkEventWindowState* e, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    self->fullscreen_ = (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    // State events also come for changes such as maximizing or sticking. The mask limits minimized
    // and restored to events where that very state changed.
    if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
      self->minimized_ = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
      self->emit(self->minimized_ ? WindowEvent::Kind::minimized : WindowEvent::Kind::restored);
    }
    return FALSE;
  }
  // Runs before the window hands the key to its focused view; true stops it.
  static gboolean on_key(GtkWidget*, GdkEvent*, gpointer self_ptr) {
    return !static_cast<GtkWindowImpl*>(self_ptr)->takes_keys_;
  }
  static gboolean on_key_press(GtkWidget*, GdkEventKey* e, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    // The mask leaves out Caps Lock and Num Lock, so Ctrl+Q works with either on, while
    // Ctrl+Shift+Q does not match.
    bool ctrl_only = (e->state & gtk_accelerator_get_default_mod_mask()) == GDK_CONTROL_MASK;
    // Caps Lock turns the key value into the capital letter, so both are accepted. Without a quit
    // handler the key goes on to the page.
    if (ctrl_only && (e->keyval == GDK_KEY_q || e->keyval == GDK_KEY_Q) && self->web_->quit_request) {
      self->web_->quit_request();
      return TRUE;
    }
    return FALSE;
  }
  // By the time this runs GTK has created the X window, so regions set earlier can take effect.
  static void on_realize(GtkWidget*, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    self->apply_input_region();
    self->apply_bounding_shape();
  }
  static void on_map(GtkWidget*, gpointer self_ptr) { static_cast<GtkWindowImpl*>(self_ptr)->apply_bounding_shape(); }
  // Filters where the view may go. A true result means the decision has been made here; false
  // leaves it to WebKit, as for the program's own pages and for decisions about responses.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      // Links and scripts that want a window of their own get none. on_create refuses as well.
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // A file the page made itself (a blob: link of its own origin) is
      // saved, never shown, and only by a view allowed to save files.
      if (uri && is_own_blob(self->web_->options.app_origin, uri)) {
        if (self->options_.downloads)
          webkit_policy_decision_download(decision);
        else
          webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      // Only the program's own pages: another host on its scheme serves
      // nothing and would leave the view blank.
      if (!uri || !is_app_page(self->web_->options.app_origin, uri)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
    }
    return FALSE;
  }
  // Null means no view is made, so window.open in a page gets no window.
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    // A string is passed on as it is, anything else as JSON: posting "hi" gives hi, and posting
    // {a: 1} gives {"a":1}.
    GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0));
    PageMessage message;
    message.window_label = self->options_.label;
    // The address of the view's page as the message arrives, not one the page states about itself.
    message.page_uri = self->view_impl_->uri();
    message.body = text ? text.get() : "null";
    // The answer may come later, from the main loop; both stay referenced
    // until then.
    std::shared_ptr<WebKitScriptMessageReply> held(
        Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>(webkit_script_message_reply_ref(reply)));
    std::shared_ptr<JSCContext> context(share(jsc_value_get_context(value)));
    // The answer is JSON text on success. It settles the promise the page got from posting its
    // message, and an error rejects that promise with its text.
    message.reply = [held, context](Result<std::string> answer) {
      if (answer) {
        GObjectPtr<JSCValue> result(jsc_value_new_from_json(context.get(), answer->c_str()));
        // Text that gives no value is answered with null, so the page is not left waiting.
        if (!result) result.reset(jsc_value_new_null(context.get()));
        webkit_script_message_reply_return_value(held.get(), result.get());
      } else {
        webkit_script_message_reply_return_error_message(held.get(), answer.error().c_str());
      }
    };
    self->web_->messages(std::move(message));
    // Tells WebKit that the reply is taken care of here, even when it comes later.
    return TRUE;
  }

  GtkWindow* window() const { return window_.get(); }
  GtkWidget* widget() const { return GTK_WIDGET(window_.get()); }

  WindowOptions options_;
  GObjectPtr<GtkWindow> window_;
  GObjectPtr<WebKitUserContentManager> manager_;
  WebKitWebView* view_ = nullptr;
  // Belongs to the platform and is shared with the other windows.
  WebShared* web_ = nullptr;
  std::unique_ptr<GtkWebViewImpl> view_impl_;
  std::vector<std::function<void(WindowEvent&)>> handlers_;
  std::optional<std::vector<Rect>> input_region_;
  std::optional<std::vector<Rect>> bounding_shape_;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool camera_ = false;
  bool takes_keys_ = true;
  // No window has a width or height of -1, so the first configure event always reports a size.
  int last_x_ = -1, last_y_ = -1, last_w_ = -1, last_h_ = -1;
};

// GDK measures in logical units. Multiplying by the scale gives device pixels: 1920 by 1080 at
// scale 2 becomes 3840 by 2160. The work area is the frame less what the desktop reserves for its
// panels.
Monitor describe(GdkMonitor* monitor) {
  GdkRectangle geometry, workarea;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workarea);
  Monitor m;
  const char* model = gdk_monitor_get_model(monitor);
  m.model = model ? model : "";
  m.scale = gdk_monitor_get_scale_factor(monitor);
  m.frame = {double(geometry.x), double(geometry.y), double(geometry.width), double(geometry.height)};
  m.work_area = {double(workarea.x), double(workarea.y), double(workarea.width), double(workarea.height)};
  m.physical_width = static_cast<int>(geometry.width * m.scale);
  m.physical_height = static_cast<int>(geometry.height * m.scale);
  return m;
}

// Tries the monitor the window is on, then the primary one, then the first in the list. X11 setups
// need not name a primary monitor, so the last step matters. It fails only when no monitor is
// found at all.
Result<Monitor> GtkWindowImpl::current_monitor() const {
  GdkDisplay* display = gtk_widget_get_display(widget());
  GdkWindow* gdk = gtk_widget_get_window(widget());
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr;
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return err("no display");
  return describe(monitor);
}

// ---- Downloads ---------------------------------------------------------------

// Every download the context starts: kept only when a view allowed to save
// files asked for one of its own blob: addresses; saved under the suggested
// base name in the download folder, next to (never over) what is there.
void on_download_failed(WebKitDownload* download, GError* error, gpointer) {
  // The name is stored by on_decide_destination, so a download that fails before then is reported
  // as "a file".
  const char* name = static_cast<const char*>(g_object_get_data(G_OBJECT(download), "rdz-name"));
  std::fprintf(stderr, "downloads: saving %s failed: %s\n", name ? name : "a file", error ? error->message : "unknown");
}

gboolean on_decide_destination(WebKitDownload* download, const char* suggested, gpointer) {
  // Null when the user's directories are not configured. The empty text and the home folder then
  // go to download_folder, which settles the place.
  const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  std::string folder = download_folder(special ? special : "", g_get_home_dir());
  std::string name = download_file_name(suggested ? suggested : "");
  std::string path = unused_download_path(folder, name, [](const std::string& p) {
    return g_file_test(p.c_str(), G_FILE_TEST_EXISTS) != 0;
  });
  // The download owns this copy and frees it with itself, so on_download_failed can read it long
  // after this function is done.
  g_object_set_data_full(G_OBJECT(download), "rdz-name", g_strdup(name.c_str()), g_free);
  // WebKit takes the destination as a file: address, not as a path.
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) {
    std::fprintf(stderr, "downloads: saving %s failed: no address for %s\n", name.c_str(), path.c_str());
    webkit_download_cancel(download);
    return TRUE;
  }
  // A file of that name could still appear between the check above and the first write. With this,
  // WebKit fails the download instead of replacing the file.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer web_ptr) {
  auto* web = static_cast<WebShared*>(web_ptr);
  WebKitWebView* view = webkit_download_get_web_view(download);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  // A download needs a view, since some start without one, and that view must carry the mark. The
  // mark for "no" is stored as 0, which reads back as null, just like a mark never set.
  const bool allowed = view && g_object_get_data(G_OBJECT(view), kDownloadsKey) != nullptr && uri &&
                       is_own_blob(web->options.app_origin, uri);
  if (!allowed) {
    // Our own handlers are not connected yet, so a refused download writes nothing to stderr.
    webkit_download_cancel(download);
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), nullptr);
}

// Owns the state shared by the windows and drives everything from the GTK main loop. Work from
// post_main, timers, signals and pages all runs there, one piece at a time.
class GtkPlatform : public Platform {
 public:
  // Has to run before the first create_window. The options are stored first because the handlers
  // set up here and in each window read them from web_.
  Status configure_web(const WebContextOptions& options, PageHandler pages, MessageHandler messages) override {
    web_.options = options;
    web_.pages = std::move(pages);
    web_.messages = std::move(messages);
    // Data and cache get separate folders: a data_dir of /d gives /d/webkit and /d/webkit-cache.
    std::string data = options.data_dir + "/webkit";
    std::string cache = options.data_dir + "/webkit-cache";
    GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    // The context lives as long as the process. Each web process measures its own footprint by walking
    // /proc/self/smaps, every 30 s by default: the largest cost of our three idle pages. Every two minutes
    // keeps the check against the process's limit; memory pressure of the whole system still reaches the
    // web processes at once.
    WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_poll_interval(pressure, kFootprintCheckSeconds);
    web_.context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                                                   "memory-pressure-settings", pressure, nullptr));
    // The context made its own copy at construction, so the settings can be freed here.
    webkit_memory_pressure_settings_free(pressure);
    // The leanest of WebKit's cache models, which keeps memory use down.
    webkit_web_context_set_cache_model(web_.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_.context);
    // Web features kept for secure contexts, camera capture among them, would not be offered to
    // pages on a custom scheme without this.
    webkit_security_manager_register_uri_scheme_as_secure(security, options.app_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, options.app_scheme.c_str());
    webkit_web_context_register_uri_scheme(web_.context, options.app_scheme.c_str(), on_scheme_request, this, nullptr);
    g_signal_connect(web_.context, "download-started", G_CALLBACK(on_download_started), &web_);
    return ok();
  }

  // The window keeps a pointer to web_ and so must be gone before this platform is.
  Result<std::unique_ptr<Window>> create_window(const WindowOptions& options) override {
    if (!web_.context) return err("the web context is not configured");
    return std::unique_ptr<Window>(std::make_unique<GtkWindowImpl>(web_, options));
  }

  std::vector<Monitor> monitors() const override {
    std::vector<Monitor> out;
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
      out.push_back(describe(gdk_display_get_monitor(display, i)));
    return out;
  }

  bool screen_composited() const override { return gdk_screen_is_composited(gdk_screen_get_default()) != 0; }

  void on_composited_changed(std::function<void(bool)> handler) override {
    // Only the first handler connects the signal. Connecting it for each would make every handler
    // run several times per change.
    if (composited_handlers_.empty())
      g_signal_connect(gdk_screen_get_default(), "composited-changed", G_CALLBACK(on_screen_composited), this);
    composited_handlers_.push_back(std::move(handler));
  }

  Result<Point> cursor_position() const override {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = gdk_display_get_default_seat(display);
    if (!seat) return err("no pointer");
    int x = 0, y = 0;
    // Screen coordinates, wherever the pointer is, even outside the program's windows.
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
    return Point{double(x), double(y)};
  }

  // May be called from any thread, as GLib allows adding a source from anywhere; the task itself
  // runs on the main loop. The default priority keeps it from waiting behind redraws, as the usual
  // idle priority would.
  void post_main(std::function<void()> task) override {
    auto* heap = new std::function<void()>(std::move(task));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  // Runs the task once. The source owns the entry and deletes it through its last argument,
  // whether the timer fired or was cancelled. A negative delay counts as 0.
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) override {
    auto id = next_timer_++;
    auto* entry = new TimerEntry{this, id, std::move(task)};
    guint source = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::max<long long>(0, delay.count())),
        [](gpointer data) -> gboolean {
          auto* e = static_cast<TimerEntry*>(data);
          // Forgotten before the task runs, so a task that cancels its own id finds nothing and
          // does not remove the source that is running it.
          e->owner->timers_.erase(e->id);
          e->task();
          return G_SOURCE_REMOVE;
        },
        entry, [](gpointer data) { delete static_cast<TimerEntry*>(data); });
    timers_[id] = source;
    return id;
  }

  // An id that has fired, was cancelled before or never existed is ignored. Removing the source
  // also deletes its entry, and the task with it.
  void cancel(TimerId id) override {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    g_source_remove(it->second);
    timers_.erase(it);
  }

  Clock::time_point now() const override { return Clock::now(); }

  // Three ways lead to the one handler: the termination signals here, and Ctrl+Q in any window,
  // which finds it through web_. The handler decides what follows; nothing here ends the loop.
  void on_quit_request(std::function<void()> handler) override {
    web_.quit_request = std::move(handler);
    // GLib delivers these from the main loop and not inside the signal handler, so the quit
    // handler may do ordinary work.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
      g_unix_signal_add(
          signal,
          [](gpointer self_ptr) -> gboolean {
            auto* self = static_cast<GtkPlatform*>(self_ptr);
            if (self->web_.quit_request) self->web_.quit_request();
            // Stays installed, so a second signal asks again.
            return G_SOURCE_CONTINUE;
          },
          this);
  }

  int run() override {
    gtk_main();
    return exit_code_;
  }

  void quit(int exit_code) override {
    // Stored before the loop is told to end, since run returns it once gtk_main comes back.
    exit_code_ = exit_code;
    gtk_main_quit();
  }

 private:
  struct TimerEntry {
    GtkPlatform* owner;
    TimerId id;
    std::function<void()> task;
  };

  static void on_screen_composited(GdkScreen* screen, gpointer self_ptr) {
    auto* self = static_cast<GtkPlatform*>(self_ptr);
    // Read once, so all handlers are told the same state.
    bool composited = gdk_screen_is_composited(screen) != 0;
    for (auto& handler : self->composited_handlers_) handler(composited);
  }

  // Serves the program's own pages: the path goes to the page handler, and its answer is sent back
  // as a complete response before this returns.
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_ptr) {
    auto* self = static_cast<GtkPlatform*>(self_ptr);
    const char* path = webkit_uri_scheme_request_get_path(request);
    PageResponse page = self->web_.pages(path ? path : "/");
    // Copies the body, so the stream stays valid after page is gone, however late WebKit reads it.
    Owned<GBytes, g_bytes_unref> bytes(g_bytes_new(page.body.data(), page.body.size()));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(page.body.size())));
    webkit_uri_scheme_response_set_status(response.get(), page.status, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), page.content_type.c_str());
    // The response takes the header set over; it replaces the response's
    // own headers, so it carries the type too.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", page.content_type.c_str());
    // Appending keeps repeated names as separate headers, where replacing would leave only the
    // last.
    for (const auto& [name, value] : page.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
  }

  WebShared web_;
  std::vector<std::function<void(bool)>> composited_handlers_;
  // Holds only timers still waiting: firing and cancelling both take the entry out. GLib's source
  // numbers stay in here, and callers see only a TimerId.
  std::map<TimerId, guint> timers_;
  // Counts up from 1 and is not reused, so an old id cannot cancel a newer timer.
  TimerId next_timer_ = 1;
  int exit_code_ = 0;
};

}  // namespace

Result<std::unique_ptr<Platform>> make_platform() {
  // Global placement, the global cursor and input shapes need X11.
  gdk_set_allowed_backends("x11");
  // Unlike gtk_init, this returns false without a display and does not end the process, so the
  // caller can report the error.
  if (!gtk_init_check(nullptr, nullptr))
    return err("cannot open a display: Rarederuza needs an X11 or XWayland desktop (is DISPLAY set?)");
  return std::unique_ptr<Platform>(std::make_unique<GtkPlatform>());
}

}  // namespace rdz::platform::gtk
