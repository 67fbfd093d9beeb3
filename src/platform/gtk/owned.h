#pragma once
// Owning holders for GLib, GObject and toolkit values, so every reference
// the backend takes is given back on every path out of a function, early
// returns included.
//   GObjectPtr<T>   a reference to a GObject (g_object_unref)
//   GErrorPtr       an error a GLib call reported (g_error_free)
//   GCharPtr        a string GLib allocated (g_free)
//   GVariantPtr     a variant reference (g_variant_unref)
//   Owned<T, free>  any other value with its own release function

#include <glib-object.h>

#include <memory>
#include <string>

namespace rdz::platform::gtk {

template <auto Release>
struct Releaser {
  template <typename T>
  void operator()(T* value) const {
    if (value) Release(value);
  }
};

template <typename T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

template <typename T>
using GObjectPtr = Owned<T, g_object_unref>;
using GCharPtr = Owned<gchar, g_free>;
using GVariantPtr = Owned<GVariant, g_variant_unref>;

// Takes a reference of its own to an object someone else holds.
template <typename T>
GObjectPtr<T> share(T* object) {
  return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

// Takes over a variant, sinking a floating reference: a variant made by
// g_variant_new() and one handed back by a call end up owned alike.
inline GVariantPtr own_variant(GVariant* variant) {
  return GVariantPtr(variant ? g_variant_ref_sink(variant) : nullptr);
}

// The error slot of a GLib call: pass out() as its GError** argument.
class GErrorPtr {
 public:
  GErrorPtr() = default;
  GErrorPtr(const GErrorPtr&) = delete;
  GErrorPtr& operator=(const GErrorPtr&) = delete;
  ~GErrorPtr() { reset(); }

  GError** out() {
    reset();
    return &error_;
  }
  GError* get() const { return error_; }
  explicit operator bool() const { return error_ != nullptr; }
  bool matches(GQuark domain, int code) const { return g_error_matches(error_, domain, code); }
  // The error's text, or `fallback` when the call set none.
  std::string message(const char* fallback = "unknown error") const {
    return error_ && error_->message ? error_->message : fallback;
  }

 private:
  void reset() {
    if (error_) g_error_free(error_);
    error_ = nullptr;
  }
  GError* error_ = nullptr;
};

}  // namespace rdz::platform::gtk
