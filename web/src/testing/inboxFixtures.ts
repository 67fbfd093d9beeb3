// The gallery's inbox notifications, for tests.
export { ALL_KINDS, note } from "../Gallery/screens/inboxFixtures";
