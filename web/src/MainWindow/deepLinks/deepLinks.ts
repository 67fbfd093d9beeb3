// Links reach the main window from three places: the links the program was
// launched with, the links a later launch hands over while it runs, and
// screens that raise "qm:deeplink". This module recognises them, keeps
// invites across a sign-in (and a restart) in the pending-invite store, and
// holds links until a handler is there to take them, so nothing that
// arrives while the window is still starting is lost.

import { isNative, listenEvent, type Unlisten } from "../../shared/bridge";
import { onPageEvent } from "../../shared/pageEvents";
import { shell } from "../../shared/shell";
import { NATIVE_EVENTS } from "../../platform/ipc";
import { pendingInvite, type PendingInviteStore } from "../invites/pendingInvite";
import type { LinkSource } from "../MainWindow";
import { linkOfPendingInvite, recogniseLink, sameLink, type DeepLink } from "./linkForms";

export type LinkHandler = (link: DeepLink) => void;

export interface DeepLinks {
  /** Recognises one text and delivers it; returns the link, or null for a text that is none. */
  handle(text: string): DeepLink | null;
  /** Adds a handler and hands it every link waiting so far, in order. */
  registerHandler(handler: LinkHandler): () => void;
  /** Forgets the stored pending invite, once a screen used or dismissed it. */
  clearPendingInvite(): void;
  /** Listens to every source of links until the returned function is called. */
  startSources(): () => void;
  bringMainToFront(): Promise<void>;
}

export interface DeepLinkOptions {
  store?: PendingInviteStore;
  hosts?: readonly string[];
}

export function createDeepLinks({ store = pendingInvite, hosts }: DeepLinkOptions = {}): DeepLinks {
  const queue: DeepLink[] = [];
  const handlers = new Set<LinkHandler>();
  let storeRead = false;
  // The launch's links are the same for the life of the program, so they are
  // asked for once: sources started again (a remounted root) would deliver
  // them twice.
  let launchAsked = false;
  let sourceUsers = 0;
  let stopSources: (() => void) | null = null;

  const deliver = (link: DeepLink) => {
    if (handlers.size === 0) queue.push(link);
    else for (const handler of [...handlers]) handler(link);
  };

  // Invites this module stores itself are delivered here; any other screen
  // that stores one (the sign-in screen's invite box) has it delivered by
  // the store's listener.
  let storing = false;
  const handle = (text: string): DeepLink | null => {
    const link = recogniseLink(text, hosts);
    if (!link) return null;
    storing = true;
    try {
      if (link.kind === "invite") store.remember({ kind: "room", value: link.token });
      if (link.kind === "friend") store.remember({ kind: "friend", value: link.token });
    } finally {
      storing = false;
    }
    deliver(link);
    return link;
  };
  store.onRemember?.((invite) => {
    if (!storing && storeRead) deliver(linkOfPendingInvite(invite));
  });

  const handleAll = (payload: unknown) => {
    if (!Array.isArray(payload)) return;
    for (const text of payload) if (typeof text === "string") handle(text);
  };

  // An invite stored by an earlier run (or by the invite box before sign-in)
  // predates everything that arrived since, so it goes first.
  const readStore = () => {
    storeRead = true;
    const stored = store.read();
    if (!stored) return;
    const link = linkOfPendingInvite(stored);
    if (!queue.some((queued) => sameLink(queued, link))) queue.unshift(link);
  };

  const listen = (): (() => void) => {
    let stopped = false;
    let stopNative: Unlisten | null = null;
    const stopPage = onPageEvent("qm:deeplink", (detail: unknown) => {
      if (typeof detail === "string") handle(detail);
    });
    if (isNative()) {
      if (!launchAsked) {
        launchAsked = true;
        void shell.launchLinks().then(handleAll);
      }
      void listenEvent(
        NATIVE_EVENTS.new_links,
        (payload) => {
          if (!stopped) handleAll(payload);
        },
        "deep link listener",
      ).then((unlisten) => {
        if (!unlisten) return;
        if (stopped) unlisten();
        else stopNative = unlisten;
      });
    }
    return () => {
      stopped = true;
      stopPage();
      stopNative?.();
    };
  };

  return {
    handle,
    registerHandler(handler) {
      handlers.add(handler);
      if (!storeRead) readStore();
      for (const link of queue.splice(0)) handler(link);
      return () => void handlers.delete(handler);
    },
    clearPendingInvite: () => store.clear(),
    startSources() {
      sourceUsers += 1;
      stopSources ??= listen();
      let released = false;
      return () => {
        if (released) return;
        released = true;
        sourceUsers -= 1;
        if (sourceUsers > 0) return;
        stopSources?.();
        stopSources = null;
      };
    },
    bringMainToFront: () => shell.showMain(),
  };
}

/** The root's source of links: registering starts the sources, unregistering stops them with the last handler. */
export function linkSourceOf(links: DeepLinks): LinkSource {
  return {
    register(handler) {
      const unregister = links.registerHandler(handler);
      const stop = links.startSources();
      return () => {
        unregister();
        stop();
      };
    },
  };
}

/** The main window's one deep-link module. */
export const deepLinks: DeepLinks = createDeepLinks();
export const deepLinkSource: LinkSource = linkSourceOf(deepLinks);
