import { expect, it } from "vitest";
import type { AuthState } from "../../shared/snapshot";
import { mainWindowSize } from "./mainWindowSize";

it.each<[AuthState, boolean, [number, number]]>([
  ["signed_in", false, [1120, 720]],
  ["onboarding", false, [880, 600]],
  ["signed_out", true, [880, 600]],
  ["signed_out", false, [420, 640]],
  ["loading", true, [420, 640]],
])("%s with onboarding showing %s", (auth, onboarding, [width, height]) => {
  expect(mainWindowSize(auth, onboarding)).toEqual({ width, height });
});
