// Injected into every page of the program before its own scripts. The label
// of the window comes first, from native code, as `__rdzLabel`.
(() => {
  "use strict";
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.rdz;
  if (!handler) return;
  const label = __rdzLabel;
  const listeners = new Map(); // event name -> Set of handlers
  const channels = new Map(); // channel id -> callback
  let nextChannel = 1;

  const post = (command, args) =>
    handler.postMessage(JSON.stringify({ command, args: args || {} })).then(
      (value) => value,
      (error) => {
        throw typeof error === "string" ? error : (error && error.message) || String(error);
      },
    );

  const internals = {
    label,
    invoke: (command, args) => post(String(command), args),
    channel(onMessage) {
      const id = nextChannel++;
      channels.set(id, onMessage);
      return id;
    },
    dropChannel(id) {
      channels.delete(id);
    },
    async listen(event, onEvent) {
      let set = listeners.get(event);
      if (!set) {
        set = new Set();
        listeners.set(event, set);
        await post("plugin:event|listen", { event });
      }
      set.add(onEvent);
      return () => {
        const current = listeners.get(event);
        if (!current || !current.delete(onEvent) || current.size > 0) return;
        listeners.delete(event);
        post("plugin:event|unlisten", { event }).catch(() => {});
      };
    },
    emit: (event, payload) => post("plugin:event|emit", { event, payload: payload === undefined ? null : payload }),
    emitTo: (target, event, payload) =>
      post("plugin:event|emit_to", { target, event, payload: payload === undefined ? null : payload }),
  };

  // Native code calls this with one JSON text: {event, payload} or {channel, message}.
  const dispatch = (text) => {
    const message = JSON.parse(text);
    if (message.channel !== undefined) {
      const callback = channels.get(message.channel);
      if (callback) callback(message.message);
      return;
    }
    const set = listeners.get(message.event);
    if (!set) return;
    for (const onEvent of [...set]) {
      try {
        onEvent({ event: message.event, payload: message.payload });
      } catch (error) {
        setTimeout(() => {
          throw error;
        });
      }
    }
  };

  Object.defineProperty(window, "__RDZ_INTERNALS__", { value: Object.freeze(internals), enumerable: false });
  Object.defineProperty(window, "__rdzDispatch", { value: dispatch, enumerable: false });
})();
