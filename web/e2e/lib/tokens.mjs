// Checks that what the kit draws comes from the design tokens: every colour,
// font size, corner radius and shadow a kit element computes to must be the
// value of one of the custom properties declared on :root.

/**
 * Runs in the page; returns "element property: value" for every value that
 * is no token's. By default it checks the kit's own elements; `root` checks
 * everything under the elements it selects instead (a whole screen), less
 * `ignore`. `exempt` lists what a screen may draw beside the tokens:
 * `colours` (any CSS colour), and `sizes` / `radii` allowed only on elements
 * matching their selector. A shadow made only of zero-offset rings in
 * allowed colours (a status ring round a head) counts as allowed.
 */
export function offTokenValues(page, { root = null, ignore = null, exempt = {} } = {}) {
  return page.evaluate(
    ({ root, ignore, exempt }) => {
      const names = new Set();
      const collect = (rules) => {
        for (const rule of rules) {
          if (rule.styleSheet) collect(rule.styleSheet.cssRules);
          else if (rule.cssRules && !rule.selectorText) collect(rule.cssRules);
          if (rule.selectorText === ":root")
            for (const property of rule.style) if (property.startsWith("--")) names.add(property);
        }
      };
      for (const sheet of document.styleSheets) collect(sheet.cssRules);

      // Each token resolved as a colour, a size, a radius and a shadow. The
      // probe's parent holds values no token has, so a token that is not a
      // colour (or not a size) inherits those and is left out.
      const SENTINEL_COLOUR = "rgb(1, 2, 3)";
      const SENTINEL_SIZE = "3.5px";
      const host = document.createElement("div");
      host.style.cssText = `color: ${SENTINEL_COLOUR}; font-size: ${SENTINEL_SIZE}; position: absolute; visibility: hidden`;
      const probe = document.createElement("div");
      host.append(probe);
      document.body.append(host);
      const allowed = {
        colour: new Set(["rgba(0, 0, 0, 0)"]),
        size: new Set(),
        radius: new Set(["0px"]),
        shadow: new Set(["none"]),
      };
      for (const name of names) {
        probe.style.cssText = `color: var(${name}); font-size: var(${name}); border-top-left-radius: var(${name}); box-shadow: var(${name})`;
        const style = getComputedStyle(probe);
        if (style.color !== SENTINEL_COLOUR) allowed.colour.add(style.color);
        if (style.fontSize !== SENTINEL_SIZE) allowed.size.add(style.fontSize);
        allowed.radius.add(style.borderTopLeftRadius);
        allowed.shadow.add(style.boxShadow);
      }
      host.remove();

      // CSS colours as the page computes them.
      const probeColour = document.createElement("span");
      document.body.append(probeColour);
      for (const colour of exempt.colours ?? []) {
        probeColour.style.color = colour;
        allowed.colour.add(getComputedStyle(probeColour).color);
      }
      probeColour.remove();
      // An entry without a value (it arrives here as null) allows any size on its elements.
      const sizeExempt = (el, value) =>
        (exempt.sizes ?? []).some(([selector, v]) => (v === value || v == null) && el.matches(selector));
      const radiusExempt = (el, value) =>
        (exempt.radii ?? []).some(([selector, v]) => v === value && el.matches(selector));

      const tops = [...document.querySelectorAll(root ?? '[class^="ui-"], [class*=" ui-"]')];
      const elements = new Set(
        tops.flatMap((top) => [top, ...top.querySelectorAll("*")]).filter((el) => !(ignore && el.closest(ignore))),
      );
      const off = [];
      const name = (el) =>
        `${el.tagName.toLowerCase()}.${[...el.classList].join(".")}${el.textContent ? ` "${el.textContent.trim().slice(0, 24)}"` : ""}`;
      const check = (el, property, value, set) => {
        if (!set.has(value)) off.push(`${name(el)} ${property}: ${value}`);
      };
      // "rgb(1, 2, 3) 0px 0px 0px 2px, …": rings only, each in an allowed colour.
      const ringsOnly = (shadow) =>
        shadow
          .split(/,(?![^(]*\))/)
          .map((layer) => layer.trim())
          .every((layer) => {
            const match = /^(rgba?\([^)]*\)) 0px 0px 0px [\d.]+px$/.exec(layer);
            return match !== null && allowed.colour.has(match[1]);
          });
      for (const el of elements) {
        const style = getComputedStyle(el);
        const hasText =
          [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim()) ||
          el.matches("input, textarea, select");
        if (hasText || el instanceof SVGElement) check(el, "color", style.color, allowed.colour);
        if (hasText && !sizeExempt(el, style.fontSize)) check(el, "font-size", style.fontSize, allowed.size);
        check(el, "background-color", style.backgroundColor, allowed.colour);
        for (const side of ["Top", "Right", "Bottom", "Left"]) {
          if (style[`border${side}Style`] !== "none" && parseFloat(style[`border${side}Width`]) > 0)
            check(el, `border-${side.toLowerCase()}-color`, style[`border${side}Color`], allowed.colour);
        }
        if (style.outlineStyle !== "none" && parseFloat(style.outlineWidth) > 0)
          check(el, "outline-color", style.outlineColor, allowed.colour);
        if (el instanceof SVGElement) {
          if (style.fill !== "none") check(el, "fill", style.fill, allowed.colour);
          if (style.stroke !== "none") check(el, "stroke", style.stroke, allowed.colour);
        }
        for (const corner of ["TopLeft", "TopRight", "BottomRight", "BottomLeft"]) {
          const radius = style[`border${corner}Radius`];
          if (!radiusExempt(el, radius)) check(el, `border-radius`, radius, allowed.radius);
        }
        if (!ringsOnly(style.boxShadow)) check(el, "box-shadow", style.boxShadow, allowed.shadow);
      }
      return { checked: elements.size, off: [...new Set(off)] };
    },
    { root, ignore, exempt },
  );
}
