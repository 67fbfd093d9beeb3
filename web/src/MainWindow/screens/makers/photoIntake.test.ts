import { describe, expect, it } from "vitest";
import {
  cleanIdea,
  fitSize,
  hasPhotoConsent,
  ideaText,
  isAcceptedPhoto,
  itemInput,
  itemName,
  roomInput,
  storePhotoConsent,
  surpriseStyle,
  type PickedPhoto,
} from "./photoIntake";

const photo: PickedPhoto = { jpeg: new Blob(), url: "blob:x", name: "x.jpg" };

describe("photo files", () => {
  it.each([
    [{ type: "image/jpeg", name: "a.jpg" }, true],
    [{ type: "image/webp", name: "a" }, true],
    [{ type: "", name: "IMG.HEIC" }, true],
    [{ type: "", name: "photo.JPeG" }, true],
    [{ type: "", name: "notes.pdf" }, false],
    [{ type: "application/pdf", name: "photo.jpg" }, false],
    [{ type: "image/gif", name: "a.gif" }, false],
  ])("%o accepted: %s", (file, accepted) => expect(isAcceptedPhoto(file)).toBe(accepted));

  it.each([
    [4032, 3024, { width: 1024, height: 768 }],
    [600, 800, { width: 600, height: 800 }],
    [3000, 1, { width: 1024, height: 1 }],
    [1024.4, 10, { width: 1024, height: 10 }],
    [0, 100, null],
    [Number.NaN, 100, null],
  ])("%s × %s becomes %o", (w, h, size) => expect(fitSize(w, h)).toEqual(size));
});

describe("ideas and names", () => {
  it("cleans ideas: spaces only are empty, long ones are cut", () => {
    expect(cleanIdea("   ", 140)).toBe("");
    expect(cleanIdea("a  lamp\n shaped", 140)).toBe("a lamp shaped");
    expect(cleanIdea("x".repeat(200), 140)).toHaveLength(140);
    expect(cleanIdea("x".repeat(200), 60)).toHaveLength(60);
  });

  it("builds the room's input from the photo, else the idea, else the style", () => {
    expect(roomInput(photo, "cozy", "garden")).toEqual({ source: "photo" });
    expect(roomInput(null, "  cozy  attic ", "garden")).toEqual({ source: "idea", idea: "cozy attic" });
    expect(roomInput(null, "   ", "rooftop_night")).toEqual({ source: "style", style_key: "rooftop_night" });
    expect(roomInput(null, "", "disco")).toBeNull();
    expect(ideaText("room", "", "rooftop_night")).toBe("Rooftop night style");
    expect(ideaText("item", "", "rooftop_night")).toBeNull();
  });

  it("names an item from its idea without the article", () => {
    expect(itemName("", "a lava lamp shaped like a cat")).toBe("Lava lamp shaped like a cat");
    expect(itemName("", "the red car")).toBe("Red car");
    expect(itemName("  Cat lamp ", "a lava lamp")).toBe("Cat lamp");
    expect(itemName("", "   ")).toBe("My item");
    // Cut to 30 first, then the article goes.
    expect(itemName("", "an extraordinarily long description of a lamp")).toBe("Extraordinarily long descri");
    expect(itemInput(null, "a lava lamp", "")).toEqual({ source: "idea", idea: "a lava lamp", name: "Lava lamp" });
    expect(itemInput(photo, "", "")).toEqual({ source: "photo", name: "My item" });
    expect(itemInput(null, " ", "Lamp")).toBeNull();
  });

  it("surprises with one of the eight styles, never past the last", () => {
    expect(surpriseStyle(0)).toBe("library");
    expect(surpriseStyle(0.999999)).toBe("cafe");
    expect(surpriseStyle(1)).toBe("cafe");
  });
});

describe("the photo consent flag", () => {
  it("reads a storage error as not given, and can be taken back", () => {
    const map = new Map<string, string>();
    const storage = {
      getItem: (k: string) => map.get(k) ?? null,
      setItem: (k: string, v: string) => void map.set(k, v),
      removeItem: (k: string) => void map.delete(k),
    };
    expect(hasPhotoConsent(storage)).toBe(false);
    storePhotoConsent(true, storage);
    expect(map.get("cr.consent.photo-2026-11-21")).toBe("1");
    expect(hasPhotoConsent(storage)).toBe(true);
    storePhotoConsent(false, storage);
    expect(hasPhotoConsent(storage)).toBe(false);
    expect(
      hasPhotoConsent({
        getItem: () => {
          throw new Error("denied");
        },
      }),
    ).toBe(false);
    expect(() =>
      storePhotoConsent(true, {
        setItem: () => {
          throw new Error("full");
        },
        removeItem: () => {},
      }),
    ).not.toThrow();
  });
});
