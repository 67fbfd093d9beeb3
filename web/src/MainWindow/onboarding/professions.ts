// The professions the work step suggests, and how typed text finds them.

export const PROFESSIONS: readonly string[] = [
  "Software engineer",
  "Developer",
  "Engineer",
  "Designer",
  "Product manager",
  "Writer",
  "Marketer",
  "Founder",
  "Student",
  "Researcher",
  "Accountant",
  "Lawyer",
  "Nurse",
  "Teacher",
  "Consultant",
  "Sales",
  "Data analyst",
  "Video editor",
  "Photographer",
  "Illustrator",
  "Recruiter",
  "PhD student",
  "Data scientist",
  "Web developer",
  "Mobile developer",
  "UX designer",
  "Graphic designer",
  "Engineering manager",
  "Project manager",
  "Content creator",
  "Copywriter",
  "Translator",
  "Architect",
  "Customer support",
  "Operations manager",
  "Financial analyst",
  "Real estate agent",
  "Therapist",
  "Doctor",
  "Virtual assistant",
  "Social media manager",
  "Musician",
  "Business owner",
  "Freelancer",
  "Job seeker",
];

/** The chips shown before anything is typed. */
export const POPULAR_PROFESSIONS: readonly string[] = [
  "Designer",
  "Illustrator",
  "Developer",
  "Writer",
  "Founder",
  "Student",
  "Marketer",
  "Researcher",
  "Teacher",
  "Freelancer",
  "Engineer",
];

export const SEARCH_RESULTS = 8;

function normal(text: string): string {
  return text.trim().replace(/\s+/g, " ").toLowerCase();
}

const NORMAL_PROFESSIONS = PROFESSIONS.map((profession) => ({ profession, normal: normal(profession) }));

/** The list's spelling of a profession typed in any case or spacing, or null when it is not on the list. */
export function matchProfession(text: string): string | null {
  const wanted = normal(text);
  return NORMAL_PROFESSIONS.find((entry) => entry.normal === wanted)?.profession ?? null;
}

/**
 * Professions for typed text: those that start with it, then those with a
 * word that starts with it, then those that merely contain it, each group in
 * list order, at most `limit` in all.
 */
export function searchProfessions(text: string, limit: number = SEARCH_RESULTS): string[] {
  const wanted = normal(text);
  const rank = (name: string): number | null => {
    if (name.startsWith(wanted)) return 0;
    if (name.includes(` ${wanted}`)) return 1;
    return name.includes(wanted) ? 2 : null;
  };
  const groups: string[][] = [[], [], []];
  for (const entry of NORMAL_PROFESSIONS) {
    const group = rank(entry.normal);
    if (group !== null) groups[group]!.push(entry.profession);
  }
  return groups.flat().slice(0, Math.max(0, limit));
}
