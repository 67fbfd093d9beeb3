// Hands the stage's figure motion to whichever part draws the figures.

import { createContext } from "react";
import type { FigureMotion } from "./useFigureMotion";

export const FigureMotionContext = createContext<(userId: string) => FigureMotion | undefined>(() => undefined);
