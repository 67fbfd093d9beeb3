import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { NameTag } from "./NameTag";
import { buddyTag, nameTag } from "./nameTags";

afterEach(cleanup);

// 12:00 UTC on a winter day: 19:00 in Bangkok, 07:00 in New York.
const NOON_UTC = Date.UTC(2024, 0, 15, 12, 0);

describe("NameTag", () => {
  it("shows a moon and the short time at 19:00, and is spoken as its label", () => {
    const tag = nameTag({ name: "Ana", timeZone: "Asia/Bangkok", profession: null, now: NOON_UTC }, 100);
    render(<NameTag tag={tag} />);
    const el = screen.getByRole("img", { name: "Ana · 7:00p" });
    expect(el.querySelector<HTMLElement>(".name-tag-moon")?.style.color).toBe("rgb(169, 164, 255)");
    expect(el.querySelector(".name-tag-sun")).toBeNull();
    expect(el.style.fontSize).toBe("10.5px");
    expect(el.style.borderRadius).toBe("999px");
  });

  it("shows a sun at 18:30 and the profession in grey on a rounded second line", () => {
    const at1830 = Date.UTC(2024, 0, 15, 12, 45); // Kathmandu is UTC+5:45
    const tag = nameTag({ name: "Ana", timeZone: "Asia/Kathmandu", profession: "Designer", now: at1830 }, 200);
    render(<NameTag tag={tag} />);
    const el = screen.getByRole("img", { name: "Ana · 6:30 PM · Designer" });
    expect(el.querySelector<HTMLElement>(".name-tag-sun")?.style.color).toBe("rgb(240, 184, 74)");
    const profession = el.querySelector(".name-tag-profession") as HTMLElement;
    expect(profession.textContent).toBe("Designer");
    expect(profession.getAttribute("style")).toContain("var(--grey, #636366)");
    expect(el.style.borderRadius).toBe("12px");
    expect(el.style.fontSize).toBe("12.5px");
  });

  it.each([["Etc/UTC"], ["Not/AZone"], [null]])("shows neither time nor sun or moon for the zone %s", (zone) => {
    const tag = buddyTag({ isMe: false, name: "  ", timeZone: zone, profession: null }, NOON_UTC);
    const { container } = render(<NameTag tag={tag} />);
    expect(screen.getByRole("img", { name: "Someone" })).toBeTruthy();
    expect(container.querySelector(".name-tag-time, .name-tag-sun, .name-tag-moon")).toBeNull();
  });

  it("fades to half only when asked", () => {
    const tag = buddyTag({ isMe: true, name: "Mara", timeZone: "America/New_York", profession: null }, NOON_UTC);
    const { rerender } = render(<NameTag tag={tag} />);
    expect(screen.getByRole("img", { name: "You · 7:00 AM" }).style.opacity).toBe("1");
    rerender(<NameTag tag={tag} faded />);
    expect(screen.getByRole("img", { name: "You · 7:00 AM" }).style.opacity).toBe("0.5");
  });
});
