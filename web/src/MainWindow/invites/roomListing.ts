// A room's public listing as the add-room dialog writes it: its name and its
// one line for Explore.

export const LISTING_ABOUT_MAX = 80;
export const listingName = (name: string) => name.trim() || "My room";
export const cleanListingAbout = (text: string) => text.trim().slice(0, LISTING_ABOUT_MAX);
export const listingAboutCount = (text: string) => `${Math.min(text.length, LISTING_ABOUT_MAX)}/${LISTING_ABOUT_MAX}`;
export function listingAboutProblem(visibility: string, about: string): string | null {
  return visibility === "public" && about.trim() === "" ? "Add one line about your room. It shows in Explore." : null;
}
