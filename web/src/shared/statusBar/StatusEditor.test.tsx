import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type AppCommand, type Buddy } from "../snapshot";
import { StatusBar } from "./StatusBar";
import { StatusEditor } from "./StatusEditor";
import { makeBuddy } from "../../testing/factories";

afterEach(cleanup);

const myStatus = { workingOn: "Docs", stuckWith: "CI is red", celebrating: null };

function editor(props: Partial<Parameters<typeof StatusEditor>[0]> = {}) {
  const send = vi.fn<(c: AppCommand) => void>();
  const onClose = vi.fn();
  render(
    <StatusEditor
      current={{ pose: "working", text: "Docs" }}
      myStatus={myStatus}
      needsCheckIn={false}
      focusing={false}
      send={send}
      onClose={onClose}
      {...props}
    />,
  );
  const field = screen.getByRole("textbox", { name: "What are you working on?" }) as HTMLTextAreaElement;
  const update = () => screen.getByRole("button", { name: /Update|Mark solved/ }) as HTMLButtonElement;
  return { send, onClose, field, update };
}

describe("StatusEditor", () => {
  it("checks in with working and no pose; the title says so", () => {
    const { send, onClose, update } = editor({ needsCheckIn: true });
    expect(screen.getByText("Check in for today")).toBeTruthy();
    expect(update().disabled).toBe(false);
    fireEvent.click(update());
    expect(send).toHaveBeenCalledWith({ type: "check_in", workingOn: "Docs" });
    expect(onClose).toHaveBeenCalled();
  });

  it("cannot resubmit the same pose and line; a new line goes out as set_pose on Enter", () => {
    const { send, field, update } = editor();
    expect(screen.getByText("Your status")).toBeTruthy();
    expect(update().disabled).toBe(true);
    fireEvent.change(field, { target: { value: "Review\nthe PR" } });
    expect(field.value).toBe("Review the PR");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(send).toHaveBeenCalledWith({ type: "set_pose", pose: "working", text: "Review the PR" });
  });

  it("fills the stored line of a new pose until the user types, and keeps typed text after that", () => {
    const { field } = editor();
    fireEvent.click(screen.getByRole("radio", { name: "Stuck" }));
    expect(field.value).toBe("CI is red");
    fireEvent.change(field, { target: { value: "mine" } });
    fireEvent.click(screen.getByRole("radio", { name: "Celebrating" }));
    expect(field.value).toBe("mine");
  });

  it("marks the open stuck chat solved going from stuck to celebrating, then refreshes the room", async () => {
    const solve = vi.fn(() => Promise.resolve());
    const { send, onClose, field, update } = editor({
      current: { pose: "need_hand", text: "CI is red" },
      stuckChat: { openThreadId: "th1", solve },
    });
    fireEvent.click(screen.getByRole("radio", { name: "Working" }));
    expect(screen.getByText(/Working closes your stuck chat\./)).toBeTruthy();
    fireEvent.click(screen.getByText("Solved it? Mark solved"));
    expect(screen.getByRole("radio", { name: "Celebrating" }).getAttribute("aria-checked")).toBe("true");
    fireEvent.change(field, { target: { value: "Green again" } });
    expect(update().textContent).toBe("Mark solved");
    await act(async () => fireEvent.click(update()));
    expect(solve).toHaveBeenCalledWith("th1", "Green again");
    expect(send).toHaveBeenCalledWith({ type: "refresh_room" });
    expect(send).not.toHaveBeenCalledWith(expect.objectContaining({ type: "set_pose" }));
    expect(onClose).toHaveBeenCalled();
  });

  it("shows a failed solve's message and enables the buttons again", async () => {
    let fail!: (e: unknown) => void;
    const solve = vi.fn(() => new Promise<void>((_r, reject) => (fail = reject)));
    const { onClose, field, update } = editor({
      current: { pose: "need_hand", text: "CI" },
      stuckChat: { openThreadId: "th1", solve },
    });
    fireEvent.click(screen.getByRole("radio", { name: "Celebrating" }));
    fireEvent.change(field, { target: { value: "Fixed" } });
    fireEvent.click(update());
    expect(update().disabled).toBe(true);
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => fail(new Error("")));
    expect(screen.getByRole("alert").textContent).toBe("Something went wrong. Try again.");
    expect(update().disabled).toBe(false);
  });

  it("hides the poses while focusing and ignores a preset then", () => {
    const { field } = editor({ focusing: true, presetPose: "need_hand" });
    expect(screen.queryByRole("radiogroup")).toBeNull();
    expect(field.value).toBe("Docs");
  });
});

describe("StatusBar", () => {
  const me: Buddy = makeBuddy({ userId: "u1", name: "Ana", isMe: true });

  it("labels the button with the word and line and returns focus to it after the editor closes", () => {
    const snapshot = { ...DEFAULT_SNAPSHOT, buddies: [me], myPose: "need_hand" as const, myStatus };
    render(<StatusBar snapshot={snapshot} send={() => {}} />);
    const button = screen.getByRole("button", { name: "Your status: Stuck. CI is red. Update" });
    fireEvent.click(button);
    expect(screen.getByRole("dialog", { name: "Update your status" })).toBeTruthy();
    fireEvent.click(screen.getByText("Cancel"));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(button);
  });

  it("says No line yet and shows the placeholder without a line", () => {
    render(
      <StatusBar
        snapshot={{ ...DEFAULT_SNAPSHOT, buddies: [me], myPose: "working", myStatus: null }}
        send={() => {}}
      />,
    );
    expect(screen.getByRole("button", { name: "Your status: Working. No line yet. Update" })).toBeTruthy();
    expect(screen.getByText("What are you working on?")).toBeTruthy();
  });
});
