import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { pushPrefsOf } from "../../../shared/inbox/inboxRows";
import { readNotifyPrefs, setNotifyPrefs, DEFAULT_NOTIFY_PREFS } from "../../../shared/notify/notifyPrefs";
import { readQuietHours, setQuietHours, DEFAULT_QUIET_HOURS } from "../../../shared/notify/quietHours";
import { hiddenAuthors } from "../../../shared/hiddenAuthors";
import type { RoomMember } from "../../../shared/seatModel";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { ViewLayers } from "../../../shared/viewLayers";
import { makeRoomMember } from "../../../testing/factories";
import { renderScreen } from "../../../testing/renderScreen";
import type { LegalStatus } from "../../signIn/legalStatus";
import { AccountSection } from "./AccountSection";
import { ChatReviewSwitch } from "./ChatReviewSwitch";
import { HiddenPeople } from "./HiddenPeople";
import { NotificationsPanel, type NotifyBackend } from "./NotificationsPanel";
import { pageMusic } from "../../music/pageMusic";
import { ShortcutsPanel } from "./ShortcutsPanel";
import { SoundSection } from "./SoundSection";

afterEach(cleanup);
beforeEach(() => {
  localStorage.clear();
  setNotifyPrefs({ ...DEFAULT_NOTIFY_PREFS });
  setQuietHours({ ...DEFAULT_QUIET_HOURS });
});

// Hidden too: an open modal hides the page behind it from assistive technology.
const switchNamed = (name: string) =>
  screen.getByRole("switch", { name: new RegExp(`^${name}`), hidden: true }) as HTMLInputElement;

function inbox(patch: Partial<NotifyBackend> = {}): NotifyBackend {
  return {
    getPushPrefs: vi.fn(async () =>
      pushPrefsOf({ chat: true, quiet_on: true, quiet_start: "22:00:00", quiet_end: "08:00:00" }),
    ),
    setPushPref: vi.fn(async () => {}),
    setHeadsUp: vi.fn(async () => {}),
    setQuietHours: vi.fn(async () => {}),
    setShareUsualHours: vi.fn(async () => {}),
    ...patch,
  };
}

describe("the notifications panel", () => {
  it("reads the account's kinds and quiet hours, then a failed kind returns alone", async () => {
    const backend = inbox({
      setPushPref: vi.fn(async (kind: string) => {
        if (kind === "chat") throw new Error("down");
      }),
    });
    renderScreen(<NotificationsPanel inbox={backend} askPermission={async () => true} />);
    await waitFor(() => expect(switchNamed("Chat messages").checked).toBe(true));
    expect(screen.getByRole("button", { name: "10:00 PM – 8:00 AM" })).toBeTruthy();
    expect(readQuietHours()).toEqual({ on: true, start: "22:00", end: "08:00" });

    fireEvent.click(switchNamed("Someone celebrates"));
    fireEvent.click(switchNamed("Chat messages"));
    await screen.findByText("Could not save. Try again.");
    expect(switchNamed("Chat messages").checked).toBe(true);
    expect(switchNamed("Someone celebrates").checked).toBe(false);
    expect(readNotifyPrefs()).toMatchObject({ chat: true, wins: false });
  });

  it("keeps join requests on this device", async () => {
    const backend = inbox();
    renderScreen(<NotificationsPanel inbox={backend} askPermission={async () => true} />);
    await waitFor(() => expect(backend.getPushPrefs).toHaveBeenCalled());
    fireEvent.click(switchNamed("Join requests to rooms you started"));
    expect(readNotifyPrefs().requests).toBe(false);
    expect(backend.setPushPref).not.toHaveBeenCalled();
    expect(backend.setHeadsUp).not.toHaveBeenCalled();
  });

  it("off disables the kinds and quiet hours but keeps their values; a refused desktop keeps it off", async () => {
    renderScreen(<NotificationsPanel inbox={inbox()} askPermission={async () => false} />);
    await waitFor(() => expect(switchNamed("Chat messages").checked).toBe(true));
    fireEvent.click(switchNamed("Show notifications"));
    expect(readNotifyPrefs().enabled).toBe(false);
    expect(switchNamed("Chat messages")).toMatchObject({ disabled: true, checked: true });
    expect(switchNamed("Quiet hours")).toMatchObject({ disabled: true, checked: true });
    expect((screen.getByRole("button", { name: "10:00 PM – 8:00 AM" }) as HTMLButtonElement).disabled).toBe(true);

    fireEvent.click(switchNamed("Show notifications"));
    await screen.findByText(/^Your desktop has not allowed notifications for Rarederuza\./);
    expect(switchNamed("Show notifications").checked).toBe(false);
    expect(readNotifyPrefs().enabled).toBe(false);
  });

  it("a failed quiet-hours save puts the earlier hours back", async () => {
    const backend = inbox({ setQuietHours: vi.fn(async () => Promise.reject(new Error("down"))) });
    renderScreen(<NotificationsPanel inbox={backend} askPermission={async () => true} />);
    await waitFor(() => expect(switchNamed("Quiet hours").checked).toBe(true));
    fireEvent.click(screen.getByRole("button", { name: "10:00 PM – 8:00 AM" }));
    fireEvent.change(screen.getByLabelText("From"), { target: { value: "21:30" } });
    expect(backend.setQuietHours).toHaveBeenCalledWith(true, "21:30", "08:00");
    await screen.findByText("Could not save. Try again.");
    expect(readQuietHours()).toEqual({ on: true, start: "22:00", end: "08:00" });
  });

  it("the quiet-hours dialog closes on Enter outside its lists, not inside one", async () => {
    renderScreen(<NotificationsPanel inbox={inbox()} askPermission={async () => true} />);
    await waitFor(() => expect(switchNamed("Quiet hours").checked).toBe(true));
    fireEvent.click(screen.getByRole("button", { name: "10:00 PM – 8:00 AM" }));
    fireEvent.keyDown(screen.getByLabelText("From"), { key: "Enter" });
    expect(screen.getByRole("dialog", { name: "Quiet hours" })).toBeTruthy();
    fireEvent.keyDown(screen.getByRole("button", { name: "Done" }), { key: "Enter" });
    expect(screen.queryByRole("dialog", { name: "Quiet hours" })).toBeNull();
  });

  it("the share flag is optimistic and returns on failure", async () => {
    const backend = inbox({ setShareUsualHours: vi.fn(async () => Promise.reject(new Error("down"))) });
    renderScreen(<NotificationsPanel inbox={backend} askPermission={async () => true} />);
    const share = await waitFor(() => {
      const s = switchNamed("Include me in");
      expect(s.disabled).toBe(false);
      return s;
    });
    expect(share.checked).toBe(true);
    fireEvent.click(share);
    expect(backend.setShareUsualHours).toHaveBeenCalledWith(false);
    await screen.findByText("Could not save. Try again.");
    expect(switchNamed("Include me in").checked).toBe(true);
  });
});

function legal(status: LegalStatus | null, set: (on: boolean) => Promise<LegalStatus | null> = async () => status) {
  return { status: vi.fn(async () => status), setChatReviewConsent: vi.fn(set) };
}

const consented = (consent: boolean, optout = false): LegalStatus => ({
  terms_accepted_at: "2026-01-01T00:00:00Z",
  legal_version: 1,
  chat_review_optout: optout,
  chat_review_consent: consent,
  chat_review_consent_version: 1,
  chat_review_choice_at: "2026-01-01T00:00:00Z",
});

describe("the chat-review switch", () => {
  it.each<[string, LegalStatus | null, boolean, boolean]>([
    ["consent", consented(true), true, false],
    ["consent then opt-out", consented(true, true), false, false],
    ["no consent", consented(false), false, false],
    ["never chose", { ...consented(false), chat_review_consent: undefined, chat_review_choice_at: null }, false, false],
    ["no answer", null, false, true],
  ])("$0 shows checked $2, disabled $3", async (_name, status, checked, disabled) => {
    const api = legal(status);
    renderScreen(<ChatReviewSwitch legal={api} />);
    await waitFor(() => expect(api.status).toHaveBeenCalled());
    await act(async () => {});
    expect(switchNamed("Allow chat review")).toMatchObject({ checked, disabled });
  });

  it("on opens the choice and Escape leaves it off without a call", async () => {
    const api = legal(consented(false));
    renderScreen(
      <ViewLayers>
        <ChatReviewSwitch legal={api} />
      </ViewLayers>,
    );
    await waitFor(() => expect(switchNamed("Allow chat review").disabled).toBe(false));
    fireEvent.click(switchNamed("Allow chat review"));
    expect(await screen.findByRole("dialog", { name: "Allow chat review to improve Rarederuza?" })).toBeTruthy();
    expect(switchNamed("Allow chat review").checked).toBe(false);
    fireEvent.keyDown(document, { key: "Escape" });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(switchNamed("Allow chat review").checked).toBe(false);
    expect(api.setChatReviewConsent).not.toHaveBeenCalled();
  });

  it("off is optimistic and returns with the generic text on failure", async () => {
    const api = legal(consented(true), async () => Promise.reject(new Error("down")));
    renderScreen(<ChatReviewSwitch legal={api} />);
    await waitFor(() => expect(switchNamed("Allow chat review").checked).toBe(true));
    fireEvent.click(switchNamed("Allow chat review"));
    expect(api.setChatReviewConsent).toHaveBeenCalledWith(false);
    await screen.findByText("Something went wrong. Try again.");
    expect(switchNamed("Allow chat review").checked).toBe(true);
  });
});

describe("the hotkey switch", () => {
  it("stores the choice, lets the key go, and names a failed grab", async () => {
    const apply = vi.fn(async (enable: boolean) => !enable);
    renderScreen(<ShortcutsPanel apply={apply} inShell />);
    const hotkey = screen.getByRole("switch", { name: "Mark me stuck from any app" }) as HTMLInputElement;
    expect(hotkey.checked).toBe(true);
    fireEvent.click(hotkey);
    expect(localStorage.getItem("shortcuts.handHotkey")).toBe("0");
    expect(apply).toHaveBeenLastCalledWith(false);
    fireEvent.click(hotkey);
    expect(localStorage.getItem("shortcuts.handHotkey")).toBe("1");
    await screen.findByText("Could not register the hotkey. Another app may be using it.");
  });

  it("outside the shell a false answer is no failure", async () => {
    localStorage.setItem("shortcuts.handHotkey", "0");
    const apply = vi.fn(async () => false);
    renderScreen(<ShortcutsPanel apply={apply} inShell={false} />);
    fireEvent.click(screen.getByRole("switch", { name: "Mark me stuck from any app" }));
    await waitFor(() => expect(apply).toHaveBeenCalledWith(true));
    expect(screen.queryByText(/Could not register/)).toBeNull();
  });

  it("shows the short list, then all of them, then fewer", () => {
    renderScreen(<ShortcutsPanel apply={async () => true} inShell={false} />);
    expect(screen.getAllByRole("listitem")).toHaveLength(4);
    fireEvent.click(screen.getByRole("button", { name: "Show all 15 shortcuts" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(15);
    fireEvent.click(screen.getByRole("button", { name: "Show fewer" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(4);
  });
});

describe("hidden people", () => {
  const sam = makeRoomMember("sam", 1, { name: "Sam", hiddenScope: "person" });
  const nameless = makeRoomMember("x", 2, { name: null, hiddenScope: "messages" });

  it("confirms inline, unhides one, and reads the list again", async () => {
    let members = [sam, nameless];
    const people = {
      getRoomMembers: vi.fn(async () => members),
      unhidePerson: vi.fn(async () => {
        members = [nameless];
      }),
    };
    hiddenAuthors.add("sam");
    const view = renderScreen(<HiddenPeople people={people} />);
    expect(screen.getByText("Loading...")).toBeTruthy();
    expect(await screen.findByText("Former quillmoor")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Unhide Former quillmoor" }));
    expect(screen.getByText("Unhide this person? You'll see them and their messages again.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    fireEvent.click(screen.getByRole("button", { name: "Unhide Sam" }));
    fireEvent.click(screen.getByRole("button", { name: "Unhide" }));
    await waitFor(() => expect(screen.queryByText("Sam")).toBeNull());
    expect(people.unhidePerson).toHaveBeenCalledWith("sam");
    expect(people.getRoomMembers).toHaveBeenCalledTimes(2);
    // His lines come back in chat.
    expect(hiddenAuthors.has("sam")).toBe(false);
    expect(view.sent()).toEqual([{ type: "chat_reload" }]);
  });

  it.each<[string, () => Promise<RoomMember[]>, string]>([
    ["nobody hidden", async () => [], "You haven't hidden anyone."],
    ["a failed read", async () => Promise.reject(new Error("down")), "Could not load this. Try again soon."],
  ])("%s shows its line", async (_name, read, line) => {
    renderScreen(<HiddenPeople people={{ getRoomMembers: read, unhidePerson: vi.fn() }} />);
    expect(await screen.findByText(line)).toBeTruthy();
  });
});

describe("the sound section", () => {
  it("changes auto-play and volume through the page's one music store", () => {
    const music = pageMusic().store;
    expect(pageMusic().store).toBe(music);
    renderScreen(<SoundSection music={music} />);
    const autoPlay = switchNamed("Play room music when I enter a room");
    expect(autoPlay.checked).toBe(false);
    fireEvent.click(autoPlay);
    const slider = screen.getByLabelText("Music volume") as HTMLInputElement;
    expect([slider.min, slider.max, slider.step]).toEqual(["0", "1", "0.05"]);
    fireEvent.change(slider, { target: { value: "0.35" } });
    expect(music.current().prefs).toEqual({ autoPlay: true, volume: 0.35 });
    expect(JSON.parse(localStorage.getItem("music.room") ?? "null")).toMatchObject({ autoPlay: true, volume: 0.35 });
    expect(autoPlay.checked).toBe(true);
  });
});

describe("sign-in methods", () => {
  const relay = "k7@privaterelay.appleid.com";
  const snapshot = (account: Partial<ViewSnapshot["account"]>, patch: Partial<ViewSnapshot> = {}): ViewSnapshot => ({
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    account: { email: relay, identities: ["apple"], pendingEmail: null, ...account },
    ...patch,
  });

  it("adds a trimmed address, says to check the inbox, and drops that line when the engine refuses it", () => {
    const view = renderScreen(<AccountSection relayDomain="privaterelay.appleid.com" />, { snapshot: snapshot({}) });
    expect(screen.getByText("Signed in with Apple (private email)")).toBeTruthy();
    expect(view.sent()).toEqual([{ type: "refresh_identities" }]);
    const add = screen.getByRole("button", { name: "Add email" }) as HTMLButtonElement;
    fireEvent.change(screen.getByLabelText("Email address"), { target: { value: "   " } });
    expect(add.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Email address"), { target: { value: "  ana@example.com " } });
    fireEvent.click(add);
    expect(view.sent().at(-1)).toEqual({ type: "add_email", email: "ana@example.com" });
    expect(screen.getByText("Check your inbox to confirm.")).toBeTruthy();
    view.publish(snapshot({}, { error: "That address is taken." }));
    expect(screen.queryByText("Check your inbox to confirm.")).toBeNull();
  });

  it("while an address waits, resends it and looks again when the window comes back", () => {
    const view = renderScreen(<AccountSection relayDomain="privaterelay.appleid.com" />, {
      snapshot: snapshot({ pendingEmail: "ana@example.com" }),
    });
    expect(screen.getByText(/^Waiting for you to confirm ana@example\.com ·/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Resend" }));
    expect(view.sent().at(-1)).toEqual({ type: "add_email", email: "ana@example.com" });
    fireEvent.focus(window);
    expect(view.sent().at(-1)).toEqual({ type: "refresh_identities" });
    view.publish(snapshot({ identities: ["apple", "email"], pendingEmail: null }));
    const count = view.sent().length;
    fireEvent.focus(window);
    expect(view.sent()).toHaveLength(count);
    expect(screen.getAllByText("Linked")).toHaveLength(2);
  });
});
