// The front-end's guard rails, run by `make test` beside the type check.
// Besides the usual TypeScript and React hooks rules they keep the layers
// apart (see the zones below) and keep in-page events in their typed table.

import js from "@eslint/js";
import { createNodeResolver, importX } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

const VIEWS = ["MainWindow", "Overlay", "Panel"];

/**
 * Who may import whom. Each zone: files under `target` may not import from
 * `from`. They bind what the program is built from; tests may reach across
 * the layers they exercise, and the helpers in testing/.
 */
export const ZONES = [
  ...VIEWS.map((view) => ({
    target: `./src/${view}`,
    from: VIEWS.filter((other) => other !== view).map((other) => `./src/${other}`),
    message: "A view may not import another view: move what both use to shared/.",
  })),
  {
    target: "./src/shared",
    from: [...VIEWS, "UpdateReadyBanner"].map((view) => `./src/${view}`),
    message: "shared/ may not import a view: it holds what the views build on.",
  },
  {
    target: "./src/ui",
    from: "./src",
    except: ["./ui"],
    message: "The ui/ kit is product-free: it may import nothing outside ui/.",
  },
  {
    target: "./src/client",
    from: ["./src/shared", "./src/UpdateReadyBanner", ...VIEWS.map((view) => `./src/${view}`)],
    message: "client/ sits below shared/ and the views: it may import only platform/.",
  },
  {
    target: "./src/platform",
    from: "./src",
    except: ["./platform"],
    message: "platform/ is the bottom layer: it may import nothing above it.",
  },
  {
    target: "./src",
    from: "./src/testing",
    message: "Only tests use the test helpers in testing/.",
  },
];

export const RAW_EVENT_MESSAGE =
  "Raise and listen to in-page events through shared/pageEvents.ts, which types their names and details.";

const RAW_EVENTS = [
  { selector: "NewExpression[callee.name='CustomEvent']", message: RAW_EVENT_MESSAGE },
  { selector: "NewExpression[callee.name='Event']", message: RAW_EVENT_MESSAGE },
  {
    selector:
      "CallExpression[callee.property.name=/^(add|remove)EventListener$/][arguments.0.value=/^(qm:|rarederuza:)/]",
    message: RAW_EVENT_MESSAGE,
  },
];

export const COMPONENT_IMPORT_MESSAGE =
  "Components get the backend and the stores from ServicesProvider and call native commands through shell.*.";

export default tseslint.config(
  { ignores: ["dist/", "node_modules/", "lint/fixtures/", "public/"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx,js,mjs}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks, "import-x": importX },
    settings: {
      "import-x/resolver-next": [createNodeResolver({ extensions: [".ts", ".tsx", ".js", ".mjs", ".json"] })],
    },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_", ignoreRestSiblings: true },
      ],
    },
  },
  {
    files: ["src/**/*.{ts,tsx}"],
    ignores: ["src/**/*.test.{ts,tsx}", "src/testing/**"],
    rules: { "import-x/no-restricted-paths": ["error", { zones: ZONES }] },
  },
  {
    files: ["src/**/*.{ts,tsx}"],
    ignores: ["src/shared/pageEvents.ts", "src/**/*.test.{ts,tsx}", "src/testing/**"],
    rules: { "no-restricted-syntax": ["error", ...RAW_EVENTS] },
  },
  {
    files: ["src/**/*.tsx"],
    ignores: ["src/**/*.test.tsx", "src/testing/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            { group: ["**/client/backendClient"], message: COMPONENT_IMPORT_MESSAGE },
            {
              group: ["**/shared/bridge", "./bridge", "../bridge"],
              importNames: ["safeInvoke"],
              message: COMPONENT_IMPORT_MESSAGE,
            },
            { group: ["**/legalStatus"], importNames: ["legalApi"], message: COMPONENT_IMPORT_MESSAGE },
          ],
        },
      ],
    },
  },
);
