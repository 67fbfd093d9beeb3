/* The yardstick: a bare WebKitGTK program with three windows, each one web
 * view on a tiny page served from memory through a custom scheme, as the
 * product serves its own pages. Each page reports its DOMContentLoaded time
 * (wall clock, milliseconds) on standard output: "dcl <label> <ms>"; once
 * all three have loaded it prints "ready". It runs until killed. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <stdio.h>

static const char page[] =
    "<!doctype html><html><head><meta charset=utf-8><title>reference</title></head>"
    "<body><div id=root>reference</div><script>"
    "document.addEventListener('DOMContentLoaded', () => window.webkit.messageHandlers.bench"
    ".postMessage(location.pathname.slice(1) + ' ' + (performance.timeOrigin + performance.now())));"
    "</script></body></html>";

static int loaded = 0;

static void serve(WebKitURISchemeRequest *request, gpointer data) {
  GInputStream *stream = g_memory_input_stream_new_from_data(page, sizeof page - 1, NULL);
  webkit_uri_scheme_request_finish(request, stream, sizeof page - 1, "text/html");
  g_object_unref(stream);
}

static void on_message(WebKitUserContentManager *manager, WebKitJavascriptResult *result, gpointer data) {
  char *text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  printf("dcl %s\n", text);
  g_free(text);
  if (++loaded == 3) printf("ready\n");
  fflush(stdout);
}

int main(int argc, char **argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  WebKitWebContext *context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "ref", serve, NULL, NULL);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "ref");
  const char *labels[] = {"main", "overlay", "panel"};
  for (int i = 0; i < 3; i++) {
    WebKitUserContentManager *content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-received::bench", G_CALLBACK(on_message), NULL);
    webkit_user_content_manager_register_script_message_handler(content, "bench");
    GtkWidget *view = webkit_web_view_new_with_user_content_manager(content);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    gtk_container_add(GTK_CONTAINER(window), view);
    char uri[64];
    snprintf(uri, sizeof uri, "ref://app/%s", labels[i]);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
    gtk_widget_show_all(window);
  }
  gtk_main();
  return 0;
}
