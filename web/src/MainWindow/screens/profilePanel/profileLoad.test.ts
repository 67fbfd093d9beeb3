import { describe, expect, it } from "vitest";
import { loadedProfile, shownForm } from "./profileLoad";

describe("loadedProfile", () => {
  it("joins the three reads and shows links without https://", () => {
    const loaded = loadedProfile(
      { name: "Dana", profession: "Designer", work_line: null, cover_theme: "tatami", pet_unlocks: ["dragon"] },
      { askMeAbout: "Icons", links: ["https://dana.design/work", 7, ""], pet: "dog", petName: "Rex", petUnlocks: [] },
    );
    expect(loaded).toEqual({
      saved: {
        name: "Dana",
        profession: "Designer",
        workLine: "",
        askMeAbout: "Icons",
        links: ["https://dana.design/work"],
        pet: "dog",
        petName: "Rex",
        cover: "tatami",
      },
      petUnlocks: ["dragon"],
    });
    expect(shownForm(loaded.saved).links).toEqual(["dana.design/work"]);
  });

  it("reads an unknown pet and an empty cover as none", () => {
    const { saved } = loadedProfile(
      { name: "Leo", profession: "Writer", cover_theme: "" },
      { askMeAbout: "", links: [], pet: "unicorn", petName: "", petUnlocks: [] },
    );
    expect(saved).toMatchObject({ pet: null, cover: null, links: [] });
  });
});
