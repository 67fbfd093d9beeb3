// Small things on and around the desk.

const svg = (w: number, h: number, body: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${body}</svg>`;

export const LAMP_W = 200;
export const LAMP_H = 280;

function lampBody(): string {
  return (
    `<ellipse cx="70" cy="268" rx="56" ry="10" fill="#3C3A44"/><rect x="22" y="252" width="96" height="18" rx="8" fill="#4A4754"/>` +
    `<path d="M70 256 L96 130 L150 70" stroke="#4A4754" stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>` +
    `<circle cx="96" cy="130" r="10" fill="#5B5866"/>` +
    `<path d="M118 44 L188 78 L160 116 L102 88 Z" fill="#E8A33D"/><path d="M160 116 L102 88" stroke="#B87A1F" stroke-width="6"/>`
  );
}

/** The desk lamp of a focus session, with its pool of light. */
export function focusLampSvg(): string {
  return svg(
    LAMP_W,
    LAMP_H,
    `<defs><radialGradient id="glow" cx="0.5" cy="0" r="1"><stop offset="0" stop-color="#FFE7A8" stop-opacity="0.85"/><stop offset="1" stop-color="#FFE7A8" stop-opacity="0"/></radialGradient></defs>` +
      `<path d="M104 96 L160 120 L200 280 L40 280 Z" fill="url(#glow)"/>` +
      lampBody(),
  );
}

/** The same lamp without its light, for drawing over a person. */
export function focusLampCutoutSvg(): string {
  return svg(LAMP_W, LAMP_H, lampBody());
}

export const BALL_SIZE = 96;

export function paperBallSvg(): string {
  return svg(
    BALL_SIZE,
    BALL_SIZE,
    `<path d="M48 6 L72 14 L88 36 L90 60 L76 82 L50 90 L24 84 L8 62 L6 38 L22 16 Z" fill="#F5F2EA" stroke="#C9C2B3" stroke-width="3" stroke-linejoin="round"/>` +
      `<path d="M22 16 L40 40 L48 6 M40 40 L88 36 M40 40 L50 90 M40 40 L8 62 M60 58 L90 60 M60 58 L76 82 M40 40 L60 58" stroke="#D8D1C2" stroke-width="3" fill="none" stroke-linejoin="round"/>`,
  );
}
