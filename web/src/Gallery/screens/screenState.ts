// A built screen in one of its states, as the gallery shows it: drawn in a
// frame of its window's own size (the main window, the panel or the overlay),
// with fixture data, and reached by the steps a person would take.

import { createElement, type ComponentType, type ReactNode } from "react";

export type ScreenView = "main" | "panel" | "overlay";

/** What a person does to bring a screen into a state. */
export type Step =
  | { fill: string; value: string }
  | { click: string }
  | { press: string }
  | { hover: string }
  | { menu: string }
  | { wait: string };

export interface ScreenState {
  /** The state's name in the address (&screen=) and in its screenshot's file name. */
  id: string;
  title: string;
  view: ScreenView;
  /** The window's size, in logical points. */
  size: { width: number; height: number };
  render: () => ReactNode;
  /** Run once the screen has drawn; the frame says it is ready after the last one. */
  steps?: readonly Step[];
}

export interface ScreenSheetSpec {
  id: string;
  title: string;
  intro: string;
  states: readonly ScreenState[];
}

export const MAIN_SIGN_IN_SIZE = { width: 420, height: 640 } as const;
export const MAIN_APP_SIZE = { width: 1120, height: 720 } as const;
export const PANEL_SIZE = { width: 300, height: 420 } as const;

/**
 * States of one main-window sheet, each drawn inside the sheet's own `Main`
 * (its services, and the page its screens open over).
 */
export function mainStates<S>(Main: ComponentType<{ services: S; children: ReactNode }>) {
  return (id: string, title: string, services: S, page: () => ReactNode, steps?: Step[]): ScreenState => ({
    id,
    title,
    view: "main",
    size: MAIN_APP_SIZE,
    render: () => createElement(Main, { services, children: page() }),
    steps,
  });
}
