// How a figure moves as people come, go and change places: the class and
// style each figure wears, handed from the stage to whichever part draws it.

import { createContext, type CSSProperties } from "react";

export interface FigureMotion {
  className?: string;
  style?: CSSProperties;
}

export const FigureMotionContext = createContext<(userId: string) => FigureMotion | undefined>(() => undefined);
