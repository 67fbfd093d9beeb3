import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { NamePlate } from "./NamePlate";

afterEach(cleanup);

describe("NamePlate", () => {
  it("splits at the first separator into a bold name and a lighter rest, making a state plate", () => {
    const { container } = render(<NamePlate text="Mara · stuck on · the CI · again" tone="stuck" />);
    const plate = container.firstElementChild as HTMLElement;
    expect(plate.className).toBe("state-plate");
    expect(screen.getByText("Mara").style.fontWeight).toBe("700");
    expect(screen.getByText("stuck on · the CI · again").className).toBe("plate-rest");
  });

  it("is a plain name plate without a separator, with no lighter part", () => {
    const { container } = render(<NamePlate text="Mara" tone="working" />);
    const plate = container.firstElementChild as HTMLElement;
    expect(plate.className).toBe("name-plate");
    expect(container.querySelector(".plate-rest")).toBeNull();
  });

  it.each([
    ["working", "--working", "#2FA36B"],
    ["stuck", "--coral", "#d9483d"],
    ["win", "--teal", "#087f99"],
    ["focus", "--focus-amber", "#e8a33d"],
    ["away", "--grey", "#636366"],
  ] as const)("draws a %s plate's border and dot in %s, falling back to %s", (tone, cssVar, colour) => {
    const { container } = render(<NamePlate text="Mara" tone={tone} />);
    const plate = container.firstElementChild as HTMLElement;
    const dot = container.querySelector(".plate-dot") as HTMLElement;
    const expected = `var(${cssVar}, ${colour})`;
    expect(plate.getAttribute("style")).toContain(`2px solid ${expected}`);
    expect(dot.getAttribute("style")).toContain(expected);
    expect(dot.style.width).toBe("8px");
    expect(dot.style.height).toBe("8px");
    expect(plate.style.height).toBe("26px");
    expect(plate.style.maxWidth).toBe("180px");
  });
});
